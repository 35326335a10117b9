"""Prints what a spreadsheet program would find in an exported workbook, as JSON."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = []
for row in sheet.iter_rows():
    cells.append([{"value": c.value, "type": c.data_type, "format": c.number_format,
                   "bold": bool(c.font and c.font.b)} for c in row])
widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items()
          if dim.customWidth}
json.dump({"sheets": book.sheetnames, "freeze": sheet.freeze_panes, "cells": cells,
           "widths": widths}, sys.stdout, ensure_ascii=False)
