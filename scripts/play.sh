#!/usr/bin/env bash
# Builds the game (only the program, no tests or benchmarks) and starts it:
# windowed when a display is present, otherwise a headless autoplay demo.
#   scripts/play.sh [skyrace options...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --target skyrace build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/skyrace "$@"
fi
echo "play: no display found; running the headless autoplay demo instead"
exec build/app/skyrace --headless --autoplay "$@"
