# Groups the three first shapes of slide 3 and joins "From" and "To" by an
# elbow connector, as a presentation program saves them.
import re, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
zin = zipfile.ZipFile(src)
zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)
for item in zin.infolist():
    data = zin.read(item.filename)
    if item.filename == 'ppt/slides/slide3.xml':
        s = data.decode()
        shapes = re.findall(r'<p:sp>.*?</p:sp>', s)
        group = ''.join(shapes[:3])
        grp = ('<p:grpSp><p:nvGrpSpPr><p:cNvPr id="20" name="Trio"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
               '<p:grpSpPr><a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/>'
               '<a:chOff x="457200" y="457200"/><a:chExt cx="3657600" cy="914400"/></a:xfrm></p:grpSpPr>'
               + group + '</p:grpSp>')
        s = s.replace(group, grp)
        cxn = ('<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="21" name="Elbow"/><p:cNvCxnSpPr>'
               '<a:stCxn id="5" idx="3"/><a:endCxn id="6" idx="1"/></p:cNvCxnSpPr><p:nvPr/></p:nvCxnSpPr>'
               '<p:spPr><a:xfrm><a:off x="2743200" y="4114800"/><a:ext cx="2743200" cy="1371600"/></a:xfrm>'
               '<a:prstGeom prst="bentConnector3"><a:avLst/></a:prstGeom>'
               '<a:ln w="25400"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:tailEnd type="triangle"/></a:ln>'
               '</p:spPr></p:cxnSp>')
        s = s.replace('</p:spTree>', cxn + '</p:spTree>')
        data = s.encode()
    zout.writestr(item, data)
zout.close()
