#!/bin/sh
# A long headless session: the autoplay bot plays the levels in a loop (the
# desktop ads on, the scene reloaded for every run) for a given amount of
# game time, which the headless clock runs faster than real time. The game
# prints a line of counters every N runs; this script shows them and checks,
# after the warm-up (the first quarter of the lines), that resident memory
# stays within 5 % and that live objects, components, waiting routines,
# delayed calls and dispatched tasks do not grow. Needs a built build/.
#   scripts/soak.sh [GAME_SECONDS [EVERY_N_RUNS]]    default: 3600 s, every 10 runs
# SKYRACE_BIN picks another executable. Exit status 1 when a counter grew.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
every=${2:-10}
bin=${SKYRACE_BIN:-$root/build/app/skyrace}
[ -x "$bin" ] || { echo "soak.sh: no game at $bin (build first)" >&2; exit 2; }
data=$(mktemp -d)
log=$data/soak.jsonl
trap 'rm -rf "$data"' EXIT
echo "soak.sh: $seconds s of game time, counters every $every runs, data in $data"
start=$(date +%s)
"$bin" --headless --autoplay --soak "$seconds" --soak-every "$every" --data-dir "$data" \
  --admob-latency 0.5 --max-latency 0.5 2>"$data/stderr.log" | tee "$log"
echo "soak.sh: $(($(date +%s) - start)) s of real time"
python3 - "$log" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if len(lines) < 4:
    sys.exit("soak.sh: too few counter lines (%d) to judge; run longer" % len(lines))
after = lines[len(lines) // 4:]
half = len(after) // 2
failed = False
rss = [l["rss_kb"] for l in after]
spread = (max(rss) - min(rss)) / min(rss)
print("soak.sh: runs %d, wins %d, unfinished %d, resident %d..%d kB after warm-up (%.1f %%)"
      % (lines[-1]["run"], lines[-1]["wins"], lines[-1]["unfinished"], min(rss), max(rss), 100 * spread))
if spread > 0.05:
    print("soak.sh: resident memory moved by more than 5 %"); failed = True
for key in ("objects", "components", "routines", "delayed_calls", "dispatched"):
    first, last = [l[key] for l in after[:half]], [l[key] for l in after[half:]]
    print("soak.sh: %-13s first half %s..%s, second half %s..%s" % (key, min(first), max(first), min(last), max(last)))
    if max(last) > max(first):
        print("soak.sh: %s grew" % key); failed = True
if lines[-1]["unfinished"]:
    print("soak.sh: some runs ended without a result"); failed = True
sys.exit(1 if failed else 0)
PY
