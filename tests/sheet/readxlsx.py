"""Prints what a spreadsheet program would find in an exported workbook, as JSON:
every sheet's cells with their formulas and, beside them, the values cached for them."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
cached = openpyxl.load_workbook(sys.argv[1], data_only=True)
sheets = {}
for sheet in book.worksheets:
    values = cached[sheet.title]
    cells = []
    for row in sheet.iter_rows():
        cells.append([{"value": c.value, "type": c.data_type, "format": c.number_format,
                       "cached": values[c.coordinate].value,
                       "bold": bool(c.font and c.font.b)} for c in row])
    widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items()
              if dim.customWidth}
    sheets[sheet.title] = {"freeze": sheet.freeze_panes, "cells": cells, "widths": widths}
first = book.worksheets[0]
json.dump({"sheets": book.sheetnames, "freeze": first.freeze_panes,
           "cells": sheets[first.title]["cells"], "widths": sheets[first.title]["widths"],
           "book": sheets, "title": book.properties.title}, sys.stdout, ensure_ascii=False)
