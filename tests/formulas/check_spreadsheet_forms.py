"""Evaluates the spreadsheet form of every sampled 计算式 with Python's own
arithmetic and compares it with the figure the program shows: they must agree
within half a unit of the second decimal, plus 1e-9 of the terms' size, for
figures too large for a double to hold to the cent. The terms' size is the
form with every minus read as a plus: where a difference of large terms is
small (a thin lining around a wide core), both sides keep only the digits the
terms leave them.

Usage: check_spreadsheet_forms.py FORMULASAMPLES_BINARY
"""
import re
import subprocess
import sys

PLAIN = re.compile(r"^[0-9.+\-*/^()]+$")


def main():
    lines = subprocess.run([sys.argv[1]], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    checked = failed = 0
    for line in lines:
        kind, form, shown = line.split("\t")
        checked += 1
        if not PLAIN.match(form) or len(form) > 255:
            print(f"FAIL {kind}: not a plain spreadsheet formula: {form}")
            failed += 1
            continue
        # Only digits, points, operators and brackets reach eval.
        value = eval(form.replace("^", "**"), {"__builtins__": {}}, {})
        size = eval(form.replace("^", "**").replace("-", "+"),
                    {"__builtins__": {}}, {})
        figure = float(shown)
        if abs(value - figure) > 0.005 + 1e-9 * max(abs(figure), abs(size)):
            print(f"FAIL {kind}: {form} = {value!r}, shown {shown}")
            failed += 1
    print(f"{checked - failed} passed, {failed} failed")
    return 1 if failed or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
