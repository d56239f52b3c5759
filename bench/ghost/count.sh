#!/bin/sh
# The ghost's share of a windowed frame as an instruction count, which does
# not drift with the machine's load as CPU time does: bench_ghost --count
# flies the same frames of the Test Course twice under callgrind, with the
# ghost beside the player's plane and without it, instrumentation on for
# those frames alone. Prints the instructions per frame both ways, for the
# main thread (the game, and the GL driver's work on the calling thread) and
# for all threads (llvmpipe's raster threads too), and the ghost's share of
# each. Exits 1 when a run failed or the two runs did not fly the same frames.
# Usage: bench/ghost/count.sh [BUILD_DIR] (default: build, built beforehand).
# SKYRACE_GHOST_FRAMES (default 120) and SKYRACE_GHOST_WINDOW (default
# 320x180: the same scene and draw calls with few pixels, so that a run
# under valgrind takes minutes, not hours) change what is flown. llvmpipe
# runs LP_NUM_THREADS raster threads (default here 2, not one per core), so
# that the all-threads count is the same on every machine.
# SKYRACE_GHOST_OUT=DIR keeps the callgrind files (on.out-NN, off.out-NN).
set -eu
build=${1:-build}
bench="$build/bench/ghost/bench_ghost"
frames=${SKYRACE_GHOST_FRAMES:-120}
window=${SKYRACE_GHOST_WINDOW:-320x180}
[ -x "$bench" ] || { echo "count.sh: no $bench; build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "count.sh: valgrind is not installed" >&2; exit 1; }
LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export LP_NUM_THREADS
if [ -n "${SKYRACE_GHOST_OUT:-}" ]; then
    out=$SKYRACE_GHOST_OUT  # the callgrind files are kept there, for callgrind_annotate
    mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi

# The total instructions of callgrind output files (the first event, Ir).
instructions() {
    awk '/^totals:/ { n += $2 } END { printf "%.0f", n }' "$@"
}

# The two runs are independent: they run side by side.
for ghost in on off; do
    # The bench falls back to SDL's offscreen driver when there is no display.
    (valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
        --callgrind-out-file="$out/$ghost.out" "$bench" --count --ghost="$ghost" --frames="$frames" \
        --window="$window" >"$out/$ghost.txt" 2>"$out/$ghost.log"; echo $? >"$out/$ghost.rc") &
done
wait
for ghost in on off; do
    if [ "$(cat "$out/$ghost.rc")" != 0 ]; then
        echo "count.sh: the run with the ghost $ghost failed:" >&2
        cat "$out/$ghost.txt" >&2
        grep -v '^==' "$out/$ghost.log" | tail -5 >&2
        exit 1
    fi
done
on_pose=$(grep '^player after' "$out/on.txt" || true)
off_pose=$(grep '^player after' "$out/off.txt" || true)
if [ -z "$on_pose" ] || [ "$on_pose" != "$off_pose" ]; then
    echo "count.sh: the two runs did not fly the same frames:" >&2
    echo "  on:  $on_pose" >&2
    echo "  off: $off_pose" >&2
    exit 1
fi

# Thread 1 is the main thread: the one that flies the instrumented frames.
main_on=$(instructions "$out/on.out-01")
main_off=$(instructions "$out/off.out-01")
all_on=$(instructions "$out"/on.out-*)
all_off=$(instructions "$out"/off.out-*)
awk -v f="$frames" -v w="$window" -v mon="$main_on" -v moff="$main_off" -v aon="$all_on" -v aoff="$all_off" 'BEGIN {
    if (moff <= 0 || aoff <= 0) { print "count.sh: no instructions counted" > "/dev/stderr"; exit 1 }
    printf "ghost instructions, %d frames in a %s window, per frame:\n", f, w
    printf "  main thread: %.0f without the ghost, %.0f with it: ghost share %+.2f %% (goal < 2 %%)\n", moff / f, mon / f, (mon - moff) / moff * 100
    printf "  all threads: %.0f without the ghost, %.0f with it: ghost share %+.2f %% (llvmpipe raster threads included)\n", aoff / f, aon / f, (aon - aoff) / aoff * 100
}'
grep '^count ghost=on' "$out/on.txt" | sed 's/^/  /'
