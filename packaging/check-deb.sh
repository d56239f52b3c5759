#!/usr/bin/env bash
# Checks a built package as a player's machine would see it: it lists the
# program, the data, the desktop entry and the icon; unpacked into a fresh
# root (dpkg-deb -x), its program finds the data where it is installed (no
# --content-dir), saves under $XDG_DATA_HOME and wins a headless autoplay of
# level 1 ("Scene 1", its first level).
#   packaging/check-deb.sh build-dir/skyrace_VERSION_ARCH.deb
set -euo pipefail
deb=${1:?usage: packaging/check-deb.sh PACKAGE.deb}
root=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/skyrace-deb-XXXXXX")")
cleanup() { rm -rf "$root"; }
trap cleanup EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

listing=$(dpkg-deb -c "$deb")
for f in ./usr/games/skyrace ./usr/share/games/skyrace/content/build-list.json \
         ./usr/share/games/skyrace/content/levels/test-course.json ./usr/share/applications/skyrace.desktop \
         ./usr/share/icons/hicolor/256x256/apps/skyrace.png; do
  grep -q " $f\$" <<<"$listing" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for d in libsdl2 libsdl2-mixer libbullet libsqlite3 libspdlog fonts-dejavu-core; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d (Depends: $depends)"
done

dpkg-deb -x "$deb" "$root/unpacked"
program=$root/unpacked/usr/games/skyrace
data=$root/unpacked/usr/share/games/skyrace/content
mkdir -p "$root/xdg"
set +e
summary=$(XDG_DATA_HOME=$root/xdg "$program" --headless --autoplay --scene "Scene 1" --level 0 2>"$root/stderr")
status=$?
set -e
echo "check-deb: $summary"
[ "$status" -eq 0 ] || { cat "$root/stderr" >&2; fail "the unpacked program ended with status $status"; }
grep -qF "DATA: reading the content from $data" "$root/stderr" ||
  { grep "DATA:" "$root/stderr" >&2 || true; fail "the unpacked program did not read its data from $data"; }
grep -q '"result":"win"' <<<"$summary" || fail "the unpacked program did not win"
[ -s "$root/xdg/skyrace/settings.db" ] || fail "nothing was saved under \$XDG_DATA_HOME/skyrace"
echo "check-deb: $deb installs, finds its data in /usr/share/games/skyrace/content and wins"
