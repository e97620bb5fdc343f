#!/usr/bin/python3
"""Reads an xlsx back for the runner's tests: prints JSON with the sheet
names and, for the first sheet, every row as [type, value, number_format]
cells (dates as ISO text)."""
import datetime
import json
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if v is None:
            cells.append(["none", None, c.number_format])
        elif isinstance(v, datetime.datetime):
            cells.append(["datetime", v.isoformat(), c.number_format])
        elif isinstance(v, bool):
            cells.append(["bool", v, c.number_format])
        elif isinstance(v, (int, float)):
            cells.append(["number", float(v), c.number_format])
        else:
            cells.append(["text", str(v), c.number_format])
    rows.append(cells)
print(json.dumps({"sheets": wb.sheetnames, "frozen": ws.freeze_panes, "bold_header":
                  all(c.font.bold for c in ws[1]), "rows": rows}, ensure_ascii=False))
