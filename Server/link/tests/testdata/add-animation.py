#!/usr/bin/env python3
"""Gives the shape with id 3 of slide 1 of the deck an entrance effect on click."""
import shutil, sys, zipfile

deck = sys.argv[1]
timing = ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot">'
          '<p:childTnLst><p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq">'
          '<p:childTnLst><p:par><p:cTn id="3" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst>'
          '<p:childTnLst><p:par><p:cTn id="4" presetID="1" presetClass="entr" presetSubtype="0" fill="hold" '
          'grpId="0" nodeType="clickEffect"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst><p:set>'
          '<p:cBhvr><p:cTn id="5" dur="1" fill="hold"/><p:tgtEl><p:spTgt spid="3"/></p:tgtEl><p:attrNameLst>'
          '<p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal val="visible"/>'
          '</p:to></p:set></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
          '</p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>')
src = zipfile.ZipFile(deck)
out = zipfile.ZipFile(deck + '.new', 'w', zipfile.ZIP_DEFLATED)
for item in src.infolist():
    data = src.read(item.filename)
    if item.filename == 'ppt/slides/slide1.xml':
        data = data.replace(b'</p:clrMapOvr>', b'</p:clrMapOvr>' + timing.encode(), 1)
    out.writestr(item, data)
out.close()
shutil.move(deck + '.new', deck)
