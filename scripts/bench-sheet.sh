#!/usr/bin/env bash
# The 计算书 at scale: the store's steps on 100 000 items (tst_storebench) and
# the window worked by 部位 on 100 000 items in 1000 部位 (tst_sheetbench),
# built for release and run offscreen. Prints the figures beside their
# targets; figures never fail the run, only a failing build or tool does.
#
# JOBS  build parallelism (default: all cores)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
BUILD=$ROOT/build-bench-export

echo "== building the 计算书 benchmark" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >&2
cmake --build "$BUILD" -j "$JOBS" --target tst_storebench tst_sheetbench sheetwindowhost >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
    # A private home: the tests point the data folders at a temporary one too.
    HOME=$work QT_QPA_PLATFORM=offscreen "$BUILD/bin/$1" "${@:2}" 2>&1 |
        sed -n -e 's/^QINFO  : [A-Za-z]*::\([A-Za-z]*\)() /\1: /p' \
            -e 's/^QINFO  : [A-Za-z]*::\([A-Za-z]*\)(\([^)]*\)) /\1, \2: /p'
    [[ ${PIPESTATUS[0]} == 0 ]] || { echo "bench: $1 failed" >&2; exit 1; }
}
echo "The 计算书's store on 100 000 items:"
run tst_storebench largeStore sections
echo "The 计算书 window:"
run tst_sheetbench openingALargeSheet workingBySection
