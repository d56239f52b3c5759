#!/bin/sh
# The balance report: every level of the level selection flown headless by the
# autoplay bot, 20 seeds each, at both skills ("good" and "clumsy") and with
# the bot that waits on the runway for an AI plane to finish; the runs go in
# parallel over the machine's cores. Writes balance.csv and balance.png and
# prints the checks; exit status 1 when one fails. Needs a built build/.
#   scripts/balance.sh [OUT_DIR] [extra balance.py options, e.g. --seeds 5 --jobs 4]
# SKYRACE_BIN picks another executable.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/balance}
[ $# -gt 0 ] && shift
bin=${SKYRACE_BIN:-$root/build/app/skyrace}
[ -x "$bin" ] || { echo "balance.sh: no game at $bin (build first)" >&2; exit 2; }
# Debian's interpreter, where python3-matplotlib (scripts/setup.sh) installs.
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
exec "$py" "$root/scripts/balance.py" --bin "$bin" --levels "$root/content/data/level-selection.json" --out "$out" "$@"
