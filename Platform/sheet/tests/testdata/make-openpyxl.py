#!/usr/bin/python3
"""Writes the workbook the stand-in's tests read, with openpyxl."""
import sys

import openpyxl

book = openpyxl.Workbook()
sales = book.active
sales.title = "Sales"
rows = [
    ["", "North", "South", "East"],
    ["Jan", 1200, 950.5, 0.125],
    ["Feb", 1350, 1010.25, 0.2],
    ["Mar", 990, 1100, 0.075],
]
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row, start=1):
        if value != "":
            sales.cell(row=r, column=c, value=value)
for r in range(2, 5):
    sales.cell(row=r, column=2).number_format = "#,##0"
    sales.cell(row=r, column=3).number_format = "0.00"
    sales.cell(row=r, column=4).number_format = "0.0%"
sales["F1"] = "Flag"
sales["F2"] = True
sales["G7"] = "far corner"
notes = book.create_sheet("Notes")
notes["B2"] = "a <tag> & \"quote\""
notes["B3"] = 42
book.active = 0
book.save(sys.argv[1])
