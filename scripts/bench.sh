#!/usr/bin/env bash
# Start-up and peak-memory benchmark: builds Pilecalc and Insulcoat for release
# and the reference windows beside them (bench/), then on a private Xvfb times
# each program from launch to its window's map, in alternating pairs with the
# yardstick (the least window showing Chinese under the programs' Qt settings),
# and prints medians and ratios against the targets. Two bare windows without
# text are timed too, for reference only.
# Figures never fail the run; only a failing build or tool does.
#
# BENCH_PAIRS  pairs per program (default 9, at least 7)
# JOBS         build parallelism (default: all cores)
# BENCH_EXPORT 0 leaves out the export benchmark that follows (default 1)
# BENCH_SHEET  0 leaves out the 计算书 benchmark after it (default 1)
# BENCH_SERVER 0 leaves out the PostgreSQL server benchmark last (default 1)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PAIRS=${BENCH_PAIRS:-9}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
RELEASE=$ROOT/build-release
BENCH=$ROOT/bench-build
TIME_TARGET=1.5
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

YARDSTICK=$BENCH/textwindow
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
# The programs keep a 计算书 (opened after their first paint); the runs must
# not add to the user's own.
mkdir "$work/data"

# One measurement; appends "ms kB" to the series file $2.
# An optional third argument is one more VAR=value for the program.
# A failed run is retried twice: on a loaded machine the X connection is now
# and then refused; every failure is still reported.
measure() {
    local program=$1 series=$2 extra=${3:-BENCH=1} line="" attempt
    for attempt in 1 2 3; do
        if line=$(env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
            "$extra" DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" \
            "$WATCH" "$program" 2>>"$work/programs.log"); then
            break
        fi
        line=""
        echo "bench: run $attempt of ${program##*/} failed: $(tail -n 1 "$work/programs.log")" >&2
    done
    if [[ -z $line ]]; then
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
for program in "$YARDSTICK" "$PILECALC" "$INSULCOAT" "$BARE"; do
    measure "$program" warmup
done
for ((i = 1; i <= PAIRS; ++i)); do
    measure "$YARDSTICK" yard-pilecalc
    measure "$PILECALC" pilecalc
    measure "$YARDSTICK" yard-insulcoat
    measure "$INSULCOAT" insulcoat
    # Reference only: Qt's defaults (OpenGL set up, which the programs skip), then without it.
    measure "$BARE" bare
    measure "$BARE" bare-raster QT_XCB_GL_INTEGRATION=none
    echo "   pair $i/$PAIRS" >&2
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { # ratio target
    awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t) ? "within target" : "over target"}'
}
# Median of the per-pair time ratios: less swayed by load that drifts during the run.
pair_ratio() { # program series, yardstick series
    paste -d ' ' "$work/$1" "$work/$2" | awk '{print $1 / $3}' | sort -g |
        awk '{v[NR] = $1} END {printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
row() { printf '%-36s %8.1f %10d\n' "$1" "$(median 1 "$work/$2")" "$(median 2 "$work/$2")"; }
# Minimum, quartiles and maximum of the times: shows how steady the run was.
spread() {
    printf '  %-34s %s\n' "$1" "$(awk '{print $1}' "$work/$2" | sort -g | awk '{v[NR] = $1}
        function q(p,  h, i) { h = (NR - 1) * p + 1; i = int(h); return v[i] + (h - i) * (v[i + 1] - v[i]) }
        END {printf "%7.1f %7.1f %7.1f %7.1f %7.1f", v[1], q(0.25), q(0.5), q(0.75), v[NR]}')"
}

echo "Runs: $PAIRS pairs per program (yardstick, then program), one discarded warm-up run each; medians"
echo "Yardstick: frameless translucent 442x460 window, one 17 px Chinese label, the programs' Qt settings"
echo "Targets: program / yardstick at most $TIME_TARGET x the time to map and $MEMORY_TARGET x the peak memory"
printf '%-36s %8s %10s\n' "" "map ms" "peak kB"
for name in Pilecalc Insulcoat; do
    series=${name,,}
    row "yardstick (paired with $name)" "yard-$series"
    row "$name" "$series"
    tr=$(ratio "$(median 1 "$work/$series")" "$(median 1 "$work/yard-$series")")
    mr=$(ratio "$(median 2 "$work/$series")" "$(median 2 "$work/yard-$series")")
    echo "  $name / yardstick: time $tr x (per-pair median $(pair_ratio "$series" "yard-$series") x):" \
        "$(verdict "$tr" "$TIME_TARGET"); memory $mr x: $(verdict "$mr" "$MEMORY_TARGET")"
done
echo "For reference only (no targets), bare windows without text:"
row "bare window, Qt defaults (OpenGL)" bare
row "bare window, raster (no OpenGL)" bare-raster
for name in Pilecalc Insulcoat; do
    series=${name,,}
    pms=$(median 1 "$work/$series")
    pkb=$(median 2 "$work/$series")
    echo "  $name: $(ratio "$pms" "$(median 1 "$work/bare")") x time, $(ratio "$pkb" "$(median 2 "$work/bare")") x memory" \
        "of the OpenGL one; $(ratio "$pms" "$(median 1 "$work/bare-raster")") x, $(ratio "$pkb" "$(median 2 "$work/bare-raster")") x" \
        "of the raster one"
done
printf '%-37s%7s %7s %7s %7s %7s\n' "Spread of the times to map (ms):" min q1 median q3 max
spread "yardstick (Pilecalc pairs)" yard-pilecalc
spread "Pilecalc" pilecalc
spread "yardstick (Insulcoat pairs)" yard-insulcoat
spread "Insulcoat" insulcoat
spread "bare window, OpenGL" bare
spread "bare window, raster" bare-raster

# The exports against the tools a user would otherwise pick (scripts/bench-export.sh).
if [[ ${BENCH_EXPORT:-1} != 0 ]]; then
    echo "== export benchmark" >&2
    "$ROOT/scripts/bench-export.sh"
fi

# The 计算书 on 100 000 items: store and window (scripts/bench-sheet.sh).
if [[ ${BENCH_SHEET:-1} != 0 ]]; then
    echo "== 计算书 benchmark" >&2
    "$ROOT/scripts/bench-sheet.sh"
fi

# The 计算书 on a PostgreSQL server (scripts/bench-server.sh).
if [[ ${BENCH_SERVER:-1} != 0 ]]; then
    echo "== server benchmark" >&2
    "$ROOT/scripts/bench-server.sh"
fi
