#!/bin/sh
# The cost per added AI plane as an instruction count, which does not drift
# with the machine's load as frame times do: bench_level --count=N flies the
# same frames of the Test Course with 0, 2, 8 and 32 AI planes under
# callgrind, instrumentation on for those frames alone (the main thread).
# Prints the instructions per frame for each, the cost per added plane at 2
# and at 32, and their ratio. Exits 1 when a run failed.
# Usage: bench/level/count.sh [BUILD_DIR] (default: build, built beforehand).
# SKYRACE_LEVEL_FRAMES (default 300) sets the frames flown.
set -eu
build=${1:-build}
bench="$build/bench/level/bench_level"
frames=${SKYRACE_LEVEL_FRAMES:-300}
[ -x "$bench" ] || { echo "count.sh: no $bench; build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "count.sh: valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for n in 0 2 8 32; do
    (valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes --callgrind-out-file="$out/$n.out" \
        "$bench" --count="$n" --frames="$frames" >"$out/$n.txt" 2>"$out/$n.log"; echo $? >"$out/$n.rc") &
done
wait
for n in 0 2 8 32; do
    if [ "$(cat "$out/$n.rc")" != 0 ]; then
        echo "count.sh: the run with $n AI planes failed:" >&2
        cat "$out/$n.txt" >&2
        grep -v '^==' "$out/$n.log" | tail -5 >&2
        exit 1
    fi
done

# Thread 1 is the main thread, the one that flies the counted frames.
per_frame() {
    awk -v f="$frames" '/^totals:/ { n += $2 } END { printf "%.0f", n / f }' "$out/$1.out-01"
}
c0=$(per_frame 0)
c2=$(per_frame 2)
c8=$(per_frame 8)
c32=$(per_frame 32)
awk -v f="$frames" -v c0="$c0" -v c2="$c2" -v c8="$c8" -v c32="$c32" 'BEGIN {
    printf "instructions per frame, %d frames of flight:\n", f
    printf "  AI planes  instructions\n"
    printf "  %9d  %12.0f\n  %9d  %12.0f\n  %9d  %12.0f\n  %9d  %12.0f\n", 0, c0, 2, c2, 8, c8, 32, c32
    at2 = (c2 - c0) / 2; at32 = (c32 - c0) / 32
    if (at2 <= 0) { print "count.sh: no cost per plane at 2" > "/dev/stderr"; exit 1 }
    printf "cost per added plane in instructions: at 2 %.0f, at 32 %.0f: ratio %.2f\n", at2, at32, at32 / at2
}'
