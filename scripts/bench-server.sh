#!/usr/bin/env bash
# The 计算书 on a PostgreSQL server of the benchmark's own (tst_serverbench,
# built for release): a calculation recorded, four writers at once, and the
# CSV export of 100 000 items beside psql's \copy of the same rows. Prints
# the figures beside their targets; figures never fail the run, only a
# failing build or tool does.
#
# JOBS                build parallelism (default: all cores)
# SERVER_BENCH_ITEMS  the export's items (default 100000)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
BUILD=$ROOT/build-bench-export

for tool in cmake ninja psql /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed (make deps)" >&2; exit 2; }
done

echo "== building the server benchmark" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >&2
cmake --build "$BUILD" -j "$JOBS" --target tst_serverbench sheetcli sheethelper >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "The 计算书 on a PostgreSQL server on this machine:"
# The benchmark fails (never skips) when no server can be started.
HOME=$work CALCSHEET_SERVER_TESTS=1 SERVER_BENCH_ITEMS=${SERVER_BENCH_ITEMS:-100000} \
    QT_QPA_PLATFORM=offscreen "$BUILD/bin/tst_serverbench" 2>&1 |
    sed -n 's/^QINFO  : [A-Za-z]*::[A-Za-z]*() /  /p'
[[ ${PIPESTATUS[0]} == 0 ]] || { echo "bench: tst_serverbench failed" >&2; exit 1; }
