#!/usr/bin/env bash
# Builds the Debian package: a Release build of the program, its icon drawn
# by the game's renderer (under xvfb-run when there is no display), then CPack.
#   scripts/package.sh [build-dir]      (default build-pkg) -> build-dir/skyrace_*.deb
# Extra cmake args after the build folder are passed on (e.g. warnings as
# errors in CI). Needs dpkg-dev (dpkg-shlibdeps) for the dependency list.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-pkg}"
shift || true

if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "package: dpkg-shlibdeps is needed to list the package's dependencies (apt-get install dpkg-dev)" >&2
  exit 2
fi
scripts/setup.sh --target skyrace "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$BUILD_DIR" --target skyrace_icon --parallel "${SKYRACE_JOBS:-$(nproc)}"
[ -s "$BUILD_DIR/packaging/skyrace.png" ] || { echo "package: no icon was drawn" >&2; exit 1; }

rm -f "$BUILD_DIR"/skyrace_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >cpack.log) || { cat "$BUILD_DIR/cpack.log" >&2; exit 1; }
deb=$(ls "$BUILD_DIR"/skyrace_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends
