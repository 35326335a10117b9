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
                       "bold": bool(c.font and c.font.b),
                       "border": c.border.left.style if c.border and c.border.left else None,
                       "wrap": bool(c.alignment and c.alignment.wrap_text)} for c in row])
    widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items()
              if dim.customWidth}
    setup = sheet.page_setup
    page = {"orientation": setup.orientation, "paper": setup.paperSize,
            # Left out of the file where it is OOXML's default, 1.
            "fitToWidth": 1 if setup.fitToWidth is None else setup.fitToWidth,
            "fitToHeight": 1 if setup.fitToHeight is None else setup.fitToHeight,
            "fitToPage": bool(sheet.sheet_properties.pageSetUpPr
                              and sheet.sheet_properties.pageSetUpPr.fitToPage),
            "titleRows": sheet.print_title_rows, "footer": sheet.oddFooter.center.text}
    sheets[sheet.title] = {"freeze": sheet.freeze_panes, "cells": cells, "widths": widths,
                           "page": page}
first = book.worksheets[0]
json.dump({"sheets": book.sheetnames, "freeze": first.freeze_panes,
           "cells": sheets[first.title]["cells"], "widths": sheets[first.title]["widths"],
           "page": sheets[first.title]["page"],
           "book": sheets, "title": book.properties.title}, sys.stdout, ensure_ascii=False)
