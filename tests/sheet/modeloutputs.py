"""Reads an exported workbook as a checker would, and prints it as JSON: the
计算书 sheet's numbered rows with their cached 工程量, its 小计 and 合计
figures, and the 汇总 sheet's lines. With SOFFICE, the same once more after
LibreOffice recalculated the workbook on load, with a private profile.

    modeloutputs.py XLSX [SOFFICE]"""
import json
import os
import re
import subprocess
import sys
import tempfile

import openpyxl

NUMBERED = re.compile(r"^\d+\(\d+\)$")
RECALC = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
 xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def read(path):
    book = openpyxl.load_workbook(path, data_only=True)
    detail, summary = book.worksheets[0], book.worksheets[1]
    rows, sums, totals = [], [], []
    for line in detail.iter_rows(values_only=True):
        first = line[0]
        if isinstance(first, str) and NUMBERED.match(first):
            rows.append([first, line[5]])
        elif first in ("小计", "合计"):
            sums.append([first, line[1], line[4], line[5]])
    for line in summary.iter_rows(values_only=True):
        if len(line) >= 4 and isinstance(line[2], (int, float)) and line[0] != "项目":
            totals.append([line[0], line[1], line[2], line[3]])
    return {"rows": rows, "sums": sums, "totals": totals}


def recalculated(path, soffice):
    folder = tempfile.mkdtemp(prefix="modeloutputs-")
    profile = os.path.join(folder, "profile")
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w",
              encoding="utf-8") as xcu:
        xcu.write(RECALC)
    out = os.path.join(folder, "out")
    subprocess.run([soffice, "-env:UserInstallation=file://" + profile, "--headless",
                    "--norestore", "--convert-to", "xlsx", "--outdir", out, path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240,
                   check=False)
    return read(os.path.join(out, os.path.basename(path)))


def main():
    result = {"cached": read(sys.argv[1])}
    if len(sys.argv) > 2:
        result["recalculated"] = recalculated(sys.argv[1], sys.argv[2])
    print(json.dumps(result, ensure_ascii=False))


main()
