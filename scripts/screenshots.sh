#!/usr/bin/env bash
# Regenerates the user's guide's screenshots of every page of both programs on a
# private X server with a compositor (so the shadow shows as on a desktop),
# at 100 % and at 200 %.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
OUT=$ROOT/docs/screenshots

cmake --build "$BUILD" --target screenshooter
mkdir -p "$OUT"

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 2048x1536x24 -nolisten tcp 4>"$fifo" &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=:$number
trap 'kill $compositor $xvfb 2>/dev/null || true' EXIT

xcompmgr -n &
compositor=$!
sleep 0.5 # the compositor redirects windows once it has started

"$BUILD/bin/screenshooter" "$OUT"
QT_SCALE_FACTOR=2 "$BUILD/bin/screenshooter" "$OUT" "@2x"
# Every page of the PDF: the title and 部位, the 明细 going on under its
# running header, and the 汇总 with the signature block.
rm -f "$OUT"/sheet-document-*.png
pdftoppm -r 80 -png "$OUT/sheet-document.pdf" "$OUT/sheet-document"
rm "$OUT/sheet-document.pdf"
echo "screenshots written to $OUT"
