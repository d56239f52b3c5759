#!/usr/bin/env bash
# Checks a built package as a player's machine would see it: it lists the
# program, its HTTP module, the data, the desktop entry and the icon, and
# depends on the libraries the program opens at run time (SDL2, SDL2_mixer,
# and cpp-httplib through the module) as on those it links; unpacked into a
# fresh root (dpkg-deb -x), its program finds the data where it is installed
# (no --content-dir), saves under $XDG_DATA_HOME and wins a headless autoplay
# of level 1 ("Scene 1", its first level) without loading SDL or cpp-httplib,
# and its fetch of the remote configuration reaches the HTTP module.
#   packaging/check-deb.sh build-dir/skyrace_VERSION_ARCH.deb
set -euo pipefail
deb=${1:?usage: packaging/check-deb.sh PACKAGE.deb}
root=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/skyrace-deb-XXXXXX")")
cleanup() { rm -rf "$root"; }
trap cleanup EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

listing=$(dpkg-deb -c "$deb")
for f in ./usr/games/skyrace ./usr/lib/skyrace/libskyrace_http.so ./usr/share/games/skyrace/content/build-list.json \
         ./usr/share/games/skyrace/content/levels/test-course.json ./usr/share/applications/skyrace.desktop \
         ./usr/share/icons/hicolor/256x256/apps/skyrace.png; do
  grep -q " $f\$" <<<"$listing" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for d in libsdl2-2.0 libsdl2-mixer libcpp-httplib libbullet libsqlite3 libspdlog fonts-dejavu-core; do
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

# The program starts without the window's, the sound's and HTTP's libraries:
# none is NEEDED, and a headless run loads none of them.
if needed=$(readelf -d "$program" 2>/dev/null); then
  ! grep -E "NEEDED.*(libSDL2|httplib)" <<<"$needed" || fail "the program links what it should open at run time"
fi
loaded=$(LD_DEBUG=files XDG_DATA_HOME=$root/xdg "$program" --headless --autoplay --scene "Scene 1" --level 0 2>&1 >/dev/null |
         grep -E "file=[^ ]*(libSDL2|httplib|skyrace_http)" || true)
[ -z "$loaded" ] || fail "a headless run loaded: $loaded"

# From the start scene the program fetches the remote configuration: from a
# local server that has none (404) the installed module is loaded and reports
# the status, as it does when the configuration is missing.
if command -v python3 >/dev/null; then
  mkdir -p "$root/www" "$root/xdg2"
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$root/www" >"$root/www.log" 2>&1 &
  server=$!
  trap 'kill $server 2>/dev/null || true; cleanup' EXIT
  for _ in $(seq 50); do grep -q "port [0-9]" "$root/www.log" && break; sleep 0.1; done
  port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$root/www.log" | head -n 1)
  [ -n "$port" ] || fail "the local HTTP server did not start: $(cat "$root/www.log")"
  XDG_DATA_HOME=$root/xdg2 "$program" --headless --autoplay --remote-config "http://127.0.0.1:$port/config.json" \
    >/dev/null 2>"$root/stderr" || { cat "$root/stderr" >&2; fail "the unpacked program failed from its start scene"; }
  grep -q "REMOTECONFIG: fetch failed (HTTP status 404)" "$root/stderr" ||
    { grep "REMOTECONFIG" "$root/stderr" >&2 || true; fail "the unpacked program's fetch did not reach the server"; }
  kill $server 2>/dev/null || true
else
  echo "check-deb: no python3: the HTTP module's fetch is not checked" >&2
fi
echo "check-deb: $deb installs, finds its data in /usr/share/games/skyrace/content and wins;" \
     "SDL and HTTP are opened only when wanted, and the HTTP module is found"
