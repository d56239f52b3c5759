#!/bin/sh
# The ghost's share of a windowed frame as an instruction count, which does
# not drift with the machine's load as CPU time does: bench_ghost --count
# flies the same frames of the Test Course twice under callgrind, with the
# ghost beside the player's plane and without it, instrumentation on for
# those frames alone. Prints the instructions per frame both ways, for the
# main thread (the game, and the GL driver's work on the calling thread) and
# for the whole frame with the rasterising done on the main thread too, and
# the ghost's share of each. Exits 1 when a run failed or the two runs did not fly the same frames.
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

# Four independent runs side by side: the ghost on and off, each with
# llvmpipe's raster threads (the main thread's count is the figure: the
# threads' own counts swing from run to run with how valgrind schedules
# them) and with none (LP_NUM_THREADS=0: the main thread rasterises too,
# so its count is the whole frame's work, deterministic).
for run in on off on-raster off-raster; do
    ghost=${run%-raster}
    threads=$LP_NUM_THREADS
    [ "$run" = "$ghost" ] || threads=0
    # The bench falls back to SDL's offscreen driver when there is no display.
    (LP_NUM_THREADS=$threads valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
        --callgrind-out-file="$out/$run.out" "$bench" --count --ghost="$ghost" --frames="$frames" \
        --window="$window" >"$out/$run.txt" 2>"$out/$run.log"; echo $? >"$out/$run.rc") &
done
wait
for run in on off on-raster off-raster; do
    if [ "$(cat "$out/$run.rc")" != 0 ]; then
        echo "count.sh: the run $run failed:" >&2
        cat "$out/$run.txt" >&2
        grep -v '^==' "$out/$run.log" | tail -5 >&2
        exit 1
    fi
done
on_pose=$(grep '^player after' "$out/on.txt" || true)
for run in off on-raster off-raster; do
    pose=$(grep '^player after' "$out/$run.txt" || true)
    if [ -z "$on_pose" ] || [ "$pose" != "$on_pose" ]; then
        echo "count.sh: the runs did not fly the same frames:" >&2
        echo "  on:  $on_pose" >&2
        echo "  $run: $pose" >&2
        exit 1
    fi
done

# Thread 1 is the main thread: the one that flies the instrumented frames.
main_on=$(instructions "$out/on.out-01")
main_off=$(instructions "$out/off.out-01")
whole_on=$(instructions "$out"/on-raster.out-*)
whole_off=$(instructions "$out"/off-raster.out-*)
all_on=$(instructions "$out"/on.out-*)
all_off=$(instructions "$out"/off.out-*)
awk -v f="$frames" -v w="$window" -v t="$LP_NUM_THREADS" -v mon="$main_on" -v moff="$main_off" \
    -v won="$whole_on" -v woff="$whole_off" -v aon="$all_on" -v aoff="$all_off" 'BEGIN {
    if (moff <= 0 || woff <= 0) { print "count.sh: no instructions counted" > "/dev/stderr"; exit 1 }
    printf "ghost instructions, %d frames in a %s window, per frame:\n", f, w
    printf "  main thread: %.0f without the ghost, %.0f with it: ghost share %+.2f %% (goal < 2 %%)\n", moff / f, mon / f, (mon - moff) / moff * 100
    printf "  rasterising too (LP_NUM_THREADS=0): %.0f without the ghost, %.0f with it: ghost share %+.2f %%\n", woff / f, won / f, (won - woff) / woff * 100
    printf "  all %d raster threads and the main thread: %.0f without, %.0f with (not steady: the threads%s counts swing between runs)\n", t, aoff / f, aon / f, "\047"
}'
grep '^count ghost=on' "$out/on.txt" | sed 's/^/  /'
