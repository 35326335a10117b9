#!/usr/bin/env bash
# Start-up and peak-memory benchmark: builds Pilecalc and Insulcoat for release
# and a bare Qt window beside them (bench/), then on a private Xvfb times each
# program from launch to its window's map, in alternating pairs with the bare
# window, and prints medians and ratios against the targets.
# Figures never fail the run; only a failing build or tool does.
#
# BENCH_PAIRS  pairs per program (default 9, at least 7)
# JOBS         build parallelism (default: all cores)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PAIRS=${BENCH_PAIRS:-9}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
RELEASE=$ROOT/build-release
BENCH=$ROOT/bench-build
TIME_TARGET=1.15
MEMORY_TARGET=1.2

if ! [[ $PAIRS =~ ^[0-9]+$ ]] || ((PAIRS < 7)); then
    echo "BENCH_PAIRS must be a whole number of at least 7 (got '$PAIRS')" >&2
    exit 2
fi
for tool in cmake ninja Xvfb; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed (make deps)" >&2; exit 2; }
done

echo "== building" >&2
cmake -S "$ROOT" -B "$RELEASE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
cmake --build "$RELEASE" -j "$JOBS" --target Pilecalc Insulcoat >&2
cmake -S "$ROOT/bench" -B "$BENCH" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$BENCH" -j "$JOBS" >&2

BARE=$BENCH/bare
WATCH=$BENCH/startwatch
PILECALC=$RELEASE/bin/Pilecalc
INSULCOAT=$RELEASE/bin/Insulcoat

# --- the machine, so the figures can be quoted with it -----------------------
cpu=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo | head -n 1)
[[ -n $cpu ]] || cpu=$(uname -m)
cores=$(nproc 2>/dev/null || echo "?")
qt=$(pkg-config --modversion Qt5Core 2>/dev/null || qmake -query QT_VERSION 2>/dev/null || echo "?")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$RELEASE/CMakeCache.txt")
compiler=$("${cxx:-c++}" --version 2>/dev/null | head -n 1)
os=$(sed -n 's/^PRETTY_NAME="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/os-release 2>/dev/null || true)
echo "Machine: $cpu, $cores cores, ${os:-$(uname -s)}, Qt $qt, $compiler"

# --- a private X server -------------------------------------------------------
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb_pid=$!
# Xvfb writes its display number once it accepts clients.
read -r display <"$work/displayfd" || true
if [[ -z ${display:-} ]]; then
    echo "bench: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
mkdir -m 700 "$work/runtime"

# One measurement; appends "ms kB" to the series file $2.
# An optional third argument is one more VAR=value for the program.
measure() {
    local program=$1 series=$2 extra=${3:-BENCH=1} line
    if ! line=$(env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        "$extra" DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
        "$WATCH" "$program" 2>>"$work/programs.log"); then
        echo "bench: measuring $program failed:" >&2
        tail -n 20 "$work/programs.log" >&2
        exit 1
    fi
    [[ $line =~ map_ms=([0-9.]+)\ vmhwm_kb=([0-9]+) ]] || {
        echo "bench: unexpected output from startwatch: $line" >&2
        exit 1
    }
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" >>"$work/$series"
}

median() { # column $1 of file $2
    awk -v c="$1" '{print $c}' "$2" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

echo "== measuring on Xvfb :$display, $PAIRS pairs per program" >&2
# Warm-up: the first launch pays for cold file caches; it is not counted.
for program in "$BARE" "$PILECALC" "$INSULCOAT"; do
    measure "$program" warmup
done
for ((i = 1; i <= PAIRS; ++i)); do
    measure "$BARE" bare-pilecalc
    measure "$PILECALC" pilecalc
    measure "$BARE" bare-insulcoat
    measure "$INSULCOAT" insulcoat
    # Reference only: the bare window without OpenGL set-up, as both programs run.
    measure "$BARE" bare-raster QT_XCB_GL_INTEGRATION=none
    echo "   pair $i/$PAIRS" >&2
done

verdict() { # ratio target
    awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t) ? "within target" : "over target"}'
}

echo "Runs: $PAIRS pairs per program (bare A, program B, alternating), one warm-up run each discarded"
printf '%-30s %12s %14s\n' "" "map ms" "peak kB"
for name in Pilecalc Insulcoat; do
    series=${name,,}
    bms=$(median 1 "$work/bare-$series")
    bkb=$(median 2 "$work/bare-$series")
    pms=$(median 1 "$work/$series")
    pkb=$(median 2 "$work/$series")
    tr=$(awk -v a="$pms" -v b="$bms" 'BEGIN {printf "%.2f", a / b}')
    mr=$(awk -v a="$pkb" -v b="$bkb" 'BEGIN {printf "%.2f", a / b}')
    # Median of the per-pair ratios: less swayed by load that drifts during the run.
    pair_tr=$(paste -d ' ' "$work/$series" "$work/bare-$series" |
        awk '{print $1 / $3}' | sort -g |
        awk '{v[NR] = $1} END {printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
    printf '%-30s %12.1f %14d\n' "bare (paired with $name)" "$bms" "$bkb"
    printf '%-30s %12.1f %14d\n' "$name" "$pms" "$pkb"
    echo "  $name / bare: time $tr x (target <= $TIME_TARGET x, per-pair median $pair_tr x): $(verdict "$tr" "$TIME_TARGET")"
    echo "  $name / bare: memory $mr x (target <= $MEMORY_TARGET x): $(verdict "$mr" "$MEMORY_TARGET")"
    echo "  all $name runs (ms): $(awk '{printf "%s ", $1}' "$work/$series")"
    echo "  all bare runs  (ms): $(awk '{printf "%s ", $1}' "$work/bare-$series")"
done
rms=$(median 1 "$work/bare-raster")
rkb=$(median 2 "$work/bare-raster")
echo "For reference, like for like: both programs skip OpenGL set-up, which the bare window pays."
printf '%-30s %12.1f %14d\n' "bare, raster windows" "$rms" "$rkb"
for name in Pilecalc Insulcoat; do
    series=${name,,}
    awk -v a="$(median 1 "$work/$series")" -v b="$rms" -v c="$(median 2 "$work/$series")" -v d="$rkb" -v n="$name" \
        'BEGIN {printf "  %s / bare raster: time %.2f x, memory %.2f x\n", n, a / b, c / d}'
done
