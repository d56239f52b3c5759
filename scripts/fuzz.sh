#!/bin/sh
# Builds the fuzz targets with clang and runs one (or all) for a given time.
#   scripts/fuzz.sh TARGET SECONDS     e.g. scripts/fuzz.sh fuzz_command_line 60
#   scripts/fuzz.sh all SECONDS        every target, one after the other
#   scripts/fuzz.sh list               the targets
# Findings (crash-*, leak-*, timeout-*) are written to build-fuzz/findings/TARGET/;
# the corpus grows in build-fuzz/corpus/TARGET/, seeded from fuzz/corpus/TARGET/.
# The exit status is non-zero when a target found something.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${FUZZ_BUILD_JOBS:-4}

usage() { echo "usage: $0 TARGET|all SECONDS | list" >&2; exit 2; }
[ $# -ge 1 ] || usage

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is needed for libFuzzer (apt-get install clang)" >&2
  exit 2
fi
if [ ! -f "$build/build.ninja" ]; then
  launcher=
  command -v ccache >/dev/null 2>&1 && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher >/dev/null
fi
targets=$(cat "$build/fuzz-targets.txt" 2>/dev/null || true)
if [ "$1" = list ]; then printf '%s\n' "$targets"; exit 0; fi
[ $# -eq 2 ] || usage
seconds=$2
case $seconds in ''|*[!0-9]*) usage ;; esac

run() {
  target=$1
  cmake --build "$build" --parallel "$jobs" --target "$target"
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  seeds=
  [ -d "$root/fuzz/corpus/$target" ] && seeds=$root/fuzz/corpus/$target
  echo "fuzz.sh: running $target for $seconds s"
  # -close_fd_mask=3: the targets' own error lines would drown libFuzzer's report.
  status=0
  "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
    -artifact_prefix="$findings/" "$corpus" $seeds || status=$?
  if [ $status -ne 0 ]; then echo "fuzz.sh: $target FOUND SOMETHING (status $status), see $findings" >&2; fi
  return $status
}

if [ "$1" = all ]; then
  failed=0
  for t in $targets; do run "$t" || failed=1; done
  exit $failed
fi
case " $(echo $targets) " in
  *" $1 "*) run "$1" ;;
  *) echo "fuzz.sh: unknown target '$1'; known: $(echo $targets)" >&2; exit 2 ;;
esac
