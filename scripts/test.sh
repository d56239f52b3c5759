#!/usr/bin/env bash
# Builds everything and runs every test case (windowed ones under xvfb-run).
#   scripts/test.sh [build-dir] [extra cmake args...]
# With SKYRACE_REQUIRE_DISPLAY=1 (CI) a windowed case that gets no display
# fails, and so does the run when any windowed case was skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
scripts/setup.sh "$@"
cd "$BUILD_DIR"

windowed_cases() { ctest -N -L windowed | sed -n 's/^ *Test *#[0-9]*: //p'; }

# The windowed tests need a display; xvfb-run provides one when there is none.
RUN=()
if [ -z "${DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    RUN=(xvfb-run -a -s "-screen 0 1280x720x24 -noreset")
  else
    echo "test: no display and no xvfb-run; these windowed tests cannot open a window:"
    windowed_cases | sed 's/^/  /'
  fi
fi

set +e
"${RUN[@]}" ctest --output-on-failure --parallel "${SKYRACE_JOBS:-$(nproc)}" | tee ctest-output.log
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || exit "$status"

if [ "${SKYRACE_REQUIRE_DISPLAY:-0}" = 1 ]; then
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' ctest-output.log |
            grep -Fx -f <(windowed_cases) || true)
  if [ -n "$skipped" ]; then
    echo "test: windowed tests were skipped where a display is required:"
    echo "$skipped" | sed 's/^/  /'
    exit 1
  fi
fi
