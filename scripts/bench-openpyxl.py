"""What a user would otherwise write: the 计算书's rows read from its SQLite file and
written with openpyxl's write-only mode, the same six columns as the export: the
readable 计算式 as text and each 工程量 as the formula of its spreadsheet form.

    bench-openpyxl.py DATABASE TARGET.xlsx"""
import sqlite3
import sys

import openpyxl

ROWS = """SELECT i.id || '(' || r.position || ')', i.kind_title || ' ' || r.caption, r.remark,
       r.substituted, r.unit, '=' || r.spreadsheet
FROM item i JOIN result r ON r.item_id = i.id
WHERE NOT EXISTS (SELECT 1 FROM hidden h WHERE h.result_id = r.id)
 AND i.project_id = 1 ORDER BY i.id, r.position"""

book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("计算书")
sheet.append(["序号", "项目", "部位/备注", "计算式", "单位", "工程量"])
with sqlite3.connect(sys.argv[1]) as db:
    for row in db.execute(ROWS):
        sheet.append(list(row))
book.save(sys.argv[2])
