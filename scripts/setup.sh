#!/usr/bin/env bash
# Installs the Debian packages Skyrace needs (only when one is missing), then
# configures and builds. Idempotent and non-interactive: safe for CI.
#   scripts/setup.sh [--target NAME] [build-dir] [extra cmake args...]
# The build folder is configured afresh (a new cache: only these args count)
# whenever the cmake args differ from the ones it was last configured with. SKYRACE_JOBS sets the number of
# parallel compile jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri
  libbullet-dev libglm-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libcli11-dev libcpp-httplib-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3-matplotlib valgrind
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo -n"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq </dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

TARGET=()
if [ "${1:-}" = "--target" ]; then
  TARGET=(--target "$2")
  shift 2
fi
BUILD_DIR="${1:-build}"
shift || true

# RelWithDebInfo unless the args name another build type (later -D wins).
CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ccache >/dev/null; then
  CONFIGURE+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CONFIGURE+=("$@")
WANTED="$(printf '%s\n' "${CONFIGURE[@]}")"
STAMP="$BUILD_DIR/.setup-options"
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ! -f "$STAMP" ] || [ "$(cat "$STAMP")" != "$WANTED" ]; then
  cmake --fresh -S . -B "$BUILD_DIR" "${CONFIGURE[@]}" >/dev/null
  printf '%s\n' "$WANTED" >"$STAMP"
fi
cmake --build "$BUILD_DIR" "${TARGET[@]}" --parallel "${SKYRACE_JOBS:-$(nproc)}" -- --quiet
