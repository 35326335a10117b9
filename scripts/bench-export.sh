#!/usr/bin/env bash
# Export benchmark: a generated 计算书 of 100 000 items (300 000 rows) written by
# --export-sheet to CSV and XLSX, side by side with what a user would otherwise
# pick (the sqlite3 shell writing the same rows as CSV, openpyxl's write-only mode
# writing them as XLSX), and the PDF of a 10 000-item project beside LibreOffice
# turning that project's CSV into a PDF. Prints medians and the targets; figures
# never fail the run, only a failing build or tool does.
#
# BENCH_EXPORT_RUNS  runs per measurement (default 5)
# JOBS               build parallelism (default: all cores)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${BENCH_EXPORT_RUNS:-5}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
BUILD=$ROOT/build-bench-export
ITEMS=100000
PROJECT_ITEMS=10000

for tool in cmake ninja sqlite3 soffice /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed (make deps)" >&2; exit 2; }
done
/usr/bin/python3 -c "import openpyxl" 2>/dev/null || { echo "bench: python3-openpyxl is not installed (make deps)" >&2; exit 2; }

echo "== building the export benchmark" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >&2
cmake --build "$BUILD" -j "$JOBS" --target sheetcli sheetgen >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure() { /usr/bin/python3 "$ROOT/scripts/bench-measure.py" "$RUNS" "$@"; }

echo "== generating $ITEMS items and a project of $PROJECT_ITEMS" >&2
mkdir -p "$work/large/Calcsheet" "$work/project/Calcsheet"
LARGE=$work/large/Calcsheet/calcsheet.sqlite
"$BUILD/bin/sheetgen" "$LARGE" "$ITEMS"
"$BUILD/bin/sheetgen" "$work/project/Calcsheet/calcsheet.sqlite" "$PROJECT_ITEMS"
ROWS="SELECT i.id || '(' || r.position || ')' AS 序号, i.kind_title || ' ' || r.caption AS 项目,
 r.remark AS 部位备注, r.spreadsheet AS 计算式, r.unit AS 单位, r.text AS 工程量
 FROM item i JOIN result r ON r.item_id = i.id
 WHERE NOT EXISTS (SELECT 1 FROM hidden h WHERE h.result_id = r.id)
 AND i.project_id = 1 ORDER BY i.id, r.position"

echo "== measuring, $RUNS runs each" >&2
export XDG_DATA_HOME=$work/large
# Each pair runs the other program, then ours, so that a busy moment weighs on
# both; the ratio is the median of the pairs'.
csv_pairs=$(measure "$BUILD/bin/sheetcli" --export-sheet "$work/large.csv" \
    --against sqlite3 -csv -header -cmd ".output $work/sqlite.csv" "$LARGE" "$ROWS")
xlsx_pairs=$(measure "$BUILD/bin/sheetcli" --export-sheet "$work/large.xlsx" \
    --against /usr/bin/python3 "$ROOT/scripts/bench-openpyxl.py" "$LARGE" "$work/openpyxl.xlsx")
read -r csv_s csv_k sqlite_s sqlite_k csv_ratio <<<"$csv_pairs"
read -r xlsx_s xlsx_k openpyxl_s openpyxl_k xlsx_ratio <<<"$xlsx_pairs"
our_csv="$csv_s $csv_k"
sqlite_csv="$sqlite_s $sqlite_k"
our_xlsx="$xlsx_s $xlsx_k"
openpyxl_xlsx="$openpyxl_s $openpyxl_k"

export XDG_DATA_HOME=$work/project
"$BUILD/bin/sheetcli" --export-sheet "$work/project.csv" >/dev/null
lo() {
    soffice "-env:UserInstallation=file://$work/lo-profile" --headless --norestore \
        --convert-to pdf --outdir "$work/lo" "$work/project.csv"
}
lo >/dev/null 2>&1 # the first run sets up the profile; not counted
lo_pdf=$(measure soffice "-env:UserInstallation=file://$work/lo-profile" --headless --norestore \
    --convert-to pdf --outdir "$work/lo" "$work/project.csv")
our_pdf=$(measure "$BUILD/bin/sheetcli" --export-sheet "$work/project.pdf")
pages=$(pdfinfo "$work/project.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
lo_pages=$(pdfinfo "$work/lo/project.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')

row() { # label "seconds kB"
    set -- "$1" $2
    printf '%-46s %9.2f %9.1f\n' "$1" "$2" "$(awk -v k="$3" 'BEGIN {print k / 1024}')"
}
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t) ? "within target" : "over target"}'; }
memory() { awk -v k="${1##* }" 'BEGIN {print (k < 100 * 1024) ? "under 100 MB" : "OVER 100 MB"}'; }

cpu=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo | head -n 1)
echo "Export benchmark on ${cpu:-$(uname -m)}, $(nproc) cores; medians of $RUNS runs (CSV and XLSX in pairs)"
printf '%-46s %9s %9s\n' "" "seconds" "peak MB"
echo "$ITEMS items, $((ITEMS * 3)) rows:"
row "  sqlite3 shell, the same rows as CSV" "$sqlite_csv"
row "  --export-sheet FILE.csv" "$our_csv"
row "  openpyxl write-only, the same rows as XLSX" "$openpyxl_xlsx"
row "  --export-sheet FILE.xlsx" "$our_xlsx"
echo "A project of $PROJECT_ITEMS items ($pages pages; LibreOffice's ${lo_pages:-?}):"
row "  LibreOffice headless, its CSV to PDF" "$lo_pdf"
row "  --export-sheet FILE.pdf" "$our_pdf"
echo "CSV:  $csv_ratio x the sqlite3 shell, per pair (target at most 1.2 x):" \
    "$(verdict "$csv_ratio" 1.2); $(memory "$our_csv")"
echo "XLSX: $xlsx_ratio x openpyxl write-only, per pair (target at most 0.3 x):" \
    "$(verdict "$xlsx_ratio" 0.3); $(memory "$our_xlsx")"
r=$(ratio "$our_pdf" "$lo_pdf")
echo "PDF:  $r x LibreOffice (target at most 1 x): $(verdict "$r" 1)"
