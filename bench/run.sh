#!/bin/sh
# Runs every benchmark and the headless whole-level run and prints one table:
# each figure, its goal, and whether it is met; then a callgrind instruction
# count of a fixed headless run, the figure that does not drift on a shared
# machine. The windowed figure runs under xvfb-run when there is no display.
# Usage: bench/run.sh [BUILD_DIR] (default: build, built beforehand).
# Set SKYRACE_BENCH_CALLGRIND=0 to skip the callgrind run (about a minute),
# SKYRACE_BENCH_GHOST_COUNT=0 to skip the ghost's instruction count.
set -eu
build=${1:-build}
app="$build/app/skyrace"
[ -x "$app" ] || { echo "bench/run.sh: no $app; build first" >&2; exit 1; }
logs=$(mktemp -d)
data="$logs/data"
trap 'rm -rf "$logs"' EXIT

# The headless whole-level runs, scene build and process start included
# (timed from outside): the first level, and the last one of the level
# selection, the longest course with the most rivals. The best of three runs
# each (shared machines). Prints "factor simulated wall" of the best run and
# the peak resident KiB of all three.
whole_run() {
    best="" best_sim="" best_wall="" peak=0
    for i in 1 2 3; do
        rm -rf "$data"
        start=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$logs/time" "$app" --headless --autoplay --seed 1 --data-dir "$data" "$@" >"$logs/run.json" 2>/dev/null
        end=$(date +%s%N)
        sim=$(sed -n 's/.*"simulated_seconds":\([0-9.e+-]*\).*/\1/p' "$logs/run.json")
        wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
        peak=$(awk -v a="$peak" -v b="$(cat "$logs/time")" 'BEGIN { print (b + 0 > a + 0) ? b : a }')
        factor=$(awk -v s="$sim" -v w="$wall" 'BEGIN { if (w > 0) printf "%.0f", s / w }')
        if [ -z "$best" ] || [ "$factor" -gt "$best" ]; then best=$factor best_sim=$sim best_wall=$wall; fi
    done
    echo "$best $best_sim $best_wall $peak"
}
first=$(whole_run)
last_level=$(grep -o '"scene": *"[^"]*"\|"level": *[0-9]*' "$(dirname "$0")/../content/data/level-selection.json" 2>/dev/null | tail -2 | sed 's/.*: *//; s/"//g' | paste -sd: -)
last=$(whole_run --scene "${last_level%%:*}" --level "${last_level##*:}")
best=${last%% *}
rss=$(echo "$first $last" | awk '{ print ($4 > $8) ? $4 : $8 }')

for b in "$build"/bench/*/bench_*; do
    [ -x "$b" ] || continue
    # Repetitions; the ratios use the fastest of each (shared machines). The
    # two sides of Move / ray and step / bare run their repetitions in turn:
    # one after the other, a drift of the machine's speed between them would
    # show as a change of the ratio.
    reps="--benchmark_repetitions=3"
    case $(basename "$b") in
        bench_flight | bench_physics) reps="--benchmark_repetitions=9 --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true" ;;
    esac
    # shellcheck disable=SC2086
    "$b" --benchmark_color=false $reps 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$logs/$(basename "$b").txt" ||
        echo "bench/run.sh: $(basename "$b") failed" >&2
done
move=$(sed -n 's/.*Move \/ ray cast = \([0-9.]*\).*/\1/p' "$logs/bench_flight.txt")
phys=$(sed -n 's/.*step \/ bare = \([0-9.]*\).*/\1/p' "$logs/bench_physics.txt")
scale=$(sed -n 's/.*cost per added plane.*ratio \([0-9.]*\).*/\1/p' "$logs/bench_level.txt")

# Heap allocations in steady flight, from the allocation test program.
alloc_line=""
if [ -x "$build/tests/app/app_alloc_tests" ]; then
    alloc_line=$("$build/tests/app/app_alloc_tests" --gtest_filter='*Steady*' 2>/dev/null | grep '^steady frames' || true)
fi
steady_frames=$(echo "$alloc_line" | sed -n 's/^steady frames \([0-9]*\): \([0-9]*\) allocations.*/\1/p')
steady_allocs=$(echo "$alloc_line" | sed -n 's/^steady frames \([0-9]*\): \([0-9]*\) allocations.*/\2/p')

# Windowed main-thread CPU less the GL driver's share (bench/windowed), under
# a virtual display when there is no display of its own.
windowed=""
if [ -x "$build/bench/windowed/windowed_cpu" ]; then
    if [ -n "${DISPLAY:-}" ]; then
        "$build/bench/windowed/windowed_cpu" >"$logs/windowed.txt" 2>&1 || true
    elif command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/windowed/windowed_cpu" >"$logs/windowed.txt" 2>&1 || true
    fi
    windowed=$(sed -n 's/^windowed main-thread CPU = \([0-9.]*\) %.*/\1/p' "$logs/windowed.txt" 2>/dev/null || true)
fi

# The cost per added AI plane as instructions (bench/level/count.sh), which
# the machine's load does not move as it moves the frame times above.
scale_count=""
if command -v valgrind >/dev/null && [ -x "$build/bench/level/bench_level" ]; then
    "$(dirname "$0")/level/count.sh" "$build" >"$logs/level_count.txt" 2>&1 || true
    scale_count=$(sed -n 's/^cost per added plane in instructions:.*ratio \([0-9.]*\).*/\1/p' "$logs/level_count.txt")
fi

# The ghost's share of a windowed frame as main-thread instructions
# (bench/ghost/count.sh, two runs under callgrind side by side).
ghost_share=""
if [ "${SKYRACE_BENCH_GHOST_COUNT:-1}" != 0 ] && command -v valgrind >/dev/null && [ -x "$build/bench/ghost/bench_ghost" ]; then
    "$(dirname "$0")/ghost/count.sh" "$build" >"$logs/ghost_count.txt" 2>&1 || true
    ghost_share=$(sed -n 's/^  main thread: .*ghost share +*\([-0-9.]*\) %.*/\1/p' "$logs/ghost_count.txt")
fi

row() {  # figure, value, goal text, awk condition on v
    met=$(awk -v v="$2" "BEGIN { if (v == \"\") print \"not measured\"; else if ($4) print \"met\"; else print \"missed\" }")
    printf '| %-58s | %12s | %-14s | %-12s |\n' "$1" "$2" "$3" "$met"
}
echo
printf '| %-58s | %12s | %-14s | %-12s |\n' "figure" "value" "goal" "status"
printf '|%s|%s|%s|%s|\n' "------------------------------------------------------------" "--------------" "----------------" "--------------"
row "headless autoplay, simulated / wall s, longest level ($last_level)" "$best" ">= 500" "v >= 500"
row "headless autoplay, simulated / wall s, first level" "${first%% *}" ">= 500" "v >= 500"
row "Move / its altitude ray cast (bench_flight)" "$move" "<= 1.5" "v <= 1.5"
row "physics step / bare Bullet with ray-cast vehicle" "$phys" "<= 1.5" "v <= 1.5"
row "heap allocations per steady frame, headless ($steady_frames frames)" "$(awk -v a="$steady_allocs" -v f="$steady_frames" 'BEGIN { if (f > 0) printf "%.3f", a / f }')" "0" "v == 0"
row "peak resident memory, headless runs (MiB)" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "<= 40" "v <= 40"
row "cost per added AI plane at 32 / at 2 (bench_level)" "$scale" "<= 1.5" "v <= 1.5"
row "the same in instructions (bench/level/count.sh)" "$scale_count" "<= 1.5" "v <= 1.5"
row "windowed main-thread CPU, % of a 60 Hz frame (less GL)" "$windowed" "<= 5" "v <= 5"
row "ghost's share of a windowed frame, main-thread instr., %" "$ghost_share" "< 2" "v < 2"
echo
echo "Whole runs (factor, simulated s, wall s incl. start and scene build, peak KiB): first level $first; last level $last_level: $last"
echo
echo "Scaling (bench_level):"
sed -n '/^AI planes/,/^cost per added/p' "$logs/bench_level.txt"
cat "$logs/level_count.txt" 2>/dev/null || echo "instruction count not run (no valgrind)"
echo
echo "Windowed (bench/windowed/windowed_cpu):"
grep '^frames' "$logs/windowed.txt" 2>/dev/null || echo "not run (no display and no xvfb-run)"
echo
echo "Ghost instruction count (bench/ghost/count.sh):"
cat "$logs/ghost_count.txt" 2>/dev/null || echo "not run (SKYRACE_BENCH_GHOST_COUNT=0 or no valgrind)"
echo
echo "Every benchmark's own table:"
for f in "$logs"/bench_*.txt; do
    echo "== $(basename "$f" .txt)"
    grep -E '^(BM_|Move |physics step)' "$f" | grep -v -E '_(mean|median|stddev|cv) ' || true
done

if [ "${SKYRACE_BENCH_CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
    rm -rf "$data"
    valgrind --tool=callgrind --callgrind-out-file="$logs/callgrind.out" "$app" --headless --autoplay --seed 1 \
        --frames 3000 --data-dir "$data" >/dev/null 2>"$logs/callgrind.log" || true
    echo
    echo "callgrind, skyrace --headless --autoplay --seed 1 --frames 3000: $(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$logs/callgrind.log") instructions"
fi
