"""Opens the exports in LibreOffice Calc, headless, as a user would, and prints what
landed in each cell, as JSON.

    spreadsheetclient.py SOFFICE FOLDER

FOLDER holds sheet.csv, sheet.xlsx, clip.txt and clip.html (the clipboard's
text/plain and text/html), and may hold sections.xlsx (the rows in 部位, with 小计). The 汇总's values cached in sheet.xlsx are given too, as
"xlsx-cached-totals", to be set beside LibreOffice's own. Each text form is imported in the Chinese (2052) and the
English (1033) locale with number, date and scientific-notation detection on, as the
import dialog offers; the workbook is recalculated on load, once as written and once
as a copy in which every 计算式 becomes a live formula beside the figure and the first
figure is raised by 1000. One soffice run per import setting, a private profile, a
timeout on each run."""
import json
import os
import shutil
import subprocess
import sys

import openpyxl

SOFFICE, FOLDER = sys.argv[1], sys.argv[2]
PROFILE = os.path.join(FOLDER, "profile")
TIMEOUT = 240

# Always recalculate on load, so the 汇总's formulas and the copy's 计算式 are
# computed by LibreOffice itself, not read from the file.
RECALC = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
 xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def convert(source, infilter, outdir):
    """Opens source with the import filter and saves it as .xlsx in outdir."""
    os.makedirs(outdir, exist_ok=True)
    command = [SOFFICE, "-env:UserInstallation=file://" + PROFILE, "--headless",
               "--norestore", "--convert-to", "xlsx", "--outdir", outdir]
    if infilter:
        command.append("--infilter=" + infilter)
    command.append(source)
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=TIMEOUT, check=False)
    name = os.path.splitext(os.path.basename(source))[0] + ".xlsx"
    path = os.path.join(outdir, name)
    if not os.path.exists(path):
        raise SystemExit("soffice did not convert %s: %s %s"
                         % (source, result.stdout.decode(errors="replace"),
                            result.stderr.decode(errors="replace")))
    return path


def cell(c):
    value = c.value
    if hasattr(value, "isoformat"):
        value = value.isoformat()
    return {"v": value, "t": c.data_type}


def header_row(sheet):
    """The 1-based row of the table's header: the workbook's title and
    signature names stand above it."""
    for row in range(1, sheet.max_row + 1):
        if sheet.cell(row=row, column=1).value == "序号":
            return row
    return 1


def sheet_cells(path, index=0):
    """A sheet's cells from its table's header on."""
    book = openpyxl.load_workbook(path, data_only=True)
    sheet = book.worksheets[index]
    first = header_row(sheet)
    return [[cell(c) for c in row] for row in sheet.iter_rows(min_row=first)]


def live_copy(source, target):
    """The workbook with its first figure's formula raised by 1000."""
    book = openpyxl.load_workbook(source)
    sheet = book.worksheets[0]
    first = header_row(sheet) + 1
    if sheet.max_row >= first:
        figure = sheet.cell(row=first, column=6)
        if isinstance(figure.value, str) and figure.value.startswith("="):
            figure.value = "=(" + figure.value[1:] + ")+1000"
        else:
            figure.value = figure.value + 1000
    book.save(target)


def main():
    os.makedirs(os.path.join(PROFILE, "user"), exist_ok=True)
    with open(os.path.join(PROFILE, "user", "registrymodifications.xcu"), "w",
              encoding="utf-8") as xcu:
        xcu.write(RECALC)
    out = {}
    for language, locale in (("2052", "zh"), ("1033", "en")):
        # Separator, quote, UTF-8, first line, column types, language, quoted
        # fields as text (no), detect special numbers (yes).
        csv = convert(os.path.join(FOLDER, "sheet.csv"),
                      "Text - txt - csv (StarCalc):44,34,76,1,,%s,false,true" % language,
                      os.path.join(FOLDER, "csv-" + locale))
        out["csv-" + locale] = sheet_cells(csv)
        text = convert(os.path.join(FOLDER, "clip.txt"),
                       "Text - txt - csv (StarCalc):9,34,76,1,,%s,false,true" % language,
                       os.path.join(FOLDER, "text-" + locale))
        out["text-" + locale] = sheet_cells(text)
        # Language, convert dates, convert scientific notation.
        html = convert(os.path.join(FOLDER, "clip.html"),
                       "HTML (StarCalc):%s true true" % language,
                       os.path.join(FOLDER, "html-" + locale))
        out["html-" + locale] = sheet_cells(html)
    live = os.path.join(FOLDER, "live", "live.xlsx")
    os.makedirs(os.path.dirname(live), exist_ok=True)
    live_copy(os.path.join(FOLDER, "sheet.xlsx"), live)
    shutil.copy(os.path.join(FOLDER, "sheet.xlsx"), os.path.join(FOLDER, "live", "sheet.xlsx"))
    recalculated = convert(os.path.join(FOLDER, "live", "sheet.xlsx"), None,
                           os.path.join(FOLDER, "xlsx"))
    out["xlsx-cached-totals"] = sheet_cells(os.path.join(FOLDER, "sheet.xlsx"), 1)
    out["xlsx"] = sheet_cells(recalculated)
    out["xlsx-totals"] = sheet_cells(recalculated, 1)
    sections = os.path.join(FOLDER, "sections.xlsx")
    if os.path.exists(sections):
        shutil.copy(sections, os.path.join(FOLDER, "live", "sections.xlsx"))
        recalculated = convert(os.path.join(FOLDER, "live", "sections.xlsx"), None,
                               os.path.join(FOLDER, "xlsx"))
        out["sections"] = sheet_cells(recalculated)
        out["sections-totals"] = sheet_cells(recalculated, 1)
    live_out = convert(live, None, os.path.join(FOLDER, "xlsx-live"))
    out["live"] = sheet_cells(live_out)
    out["live-totals"] = sheet_cells(live_out, 1)
    json.dump(out, sys.stdout, ensure_ascii=False)


main()
