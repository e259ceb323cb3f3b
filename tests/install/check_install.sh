#!/usr/bin/env bash
# Installs the build into a scratch prefix with a space in its name and checks it as a desktop,
# a software centre and a packager see it: the binary and its assets, the man page, the desktop
# entry (validated, and launched through it when a display server can be had), the icons at every
# size, the AppStream metadata; that the installed binary uses only its installed assets; then
# that uninstall leaves nothing behind, and keeps a folder that was there before.
# Usage: check_install.sh BUILD_DIR VERSION [APPSTREAMCLI]
set -euo pipefail
build=$1 version=$2 appstream=${3:-}
root=$(mktemp -d)
prefix="$root/scratch prefix"
# This test installs from the build a player may install from too: what that install noted
# for its uninstall is put back afterwards.
saved="$root/saved"
mkdir -p "$saved"
for f in install_manifest.txt install_dirs_made.txt; do
  if [ -f "$build/$f" ]; then cp "$build/$f" "$saved/"; fi
done
xvfb_pid="" game_pid=""
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$build/install_manifest.txt" "$build/install_dirs_made.txt"
  cp "$saved"/* "$build/" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "install: $*" >&2; exit 1; }

# A folder that was there before the install, with a file of another program.
mkdir -p "$prefix/share/applications"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"

cmake --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/games/fifty"
data="$prefix/share/games/fifty"
[ -x "$bin" ] || fail "no binary at games/fifty"
[ -d "$data/assets/UI" ] || fail "no assets in share/games/fifty/assets"
[ -f "$data/LICENSE" ] && [ -f "$data/COPYING.md" ] || fail "no licence beside the assets"

man="$prefix/share/man/man6/fifty.6"
[ -f "$man" ] || fail "no man page share/man/man6/fifty.6"
page=$(MANWIDTH=100 man -l "$man" 2>"$root/man.log") || fail "man -l cannot show it: $(cat "$root/man.log")"
[ ! -s "$root/man.log" ] || fail "man -l warns: $(cat "$root/man.log")"
grep -q "Fifty $version" "$man" || fail "the man page is not of version $version"
# Every flag --help lists, and the store's file, are in the page.
for flag in $("$bin" --help | grep -oE '^  --[a-z-]+'); do
  grep -qe "$flag" <<<"$page" || fail "the man page does not list $flag"
done
for part in KEYS FILES Ctrl+Q settings.db; do
  grep -q "$part" <<<"$page" || fail "the man page has no $part"
done

desktop="$prefix/share/applications/org.fifty.game.desktop"
[ -f "$desktop" ] || fail "no desktop entry org.fifty.game.desktop"
grep -qx "Exec=\"$bin\"" "$desktop" || fail "the desktop entry does not start \"$bin\": $(grep ^Exec "$desktop")"
grep -qx "Icon=org.fifty.game" "$desktop" || fail "the desktop entry names another icon"
grep -qx "StartupWMClass=org.fifty.game" "$desktop" || fail "the desktop entry has no StartupWMClass"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
fi

# Each PNG is the size of the folder it is in (width and height from its IHDR chunk).
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/org.fifty.game.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  got=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
svg="$prefix/share/icons/hicolor/scalable/apps/org.fifty.game.svg"
grep -q "<svg" "$svg" 2>/dev/null || fail "no scalable icon"

metainfo="$prefix/share/metainfo/org.fifty.game.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release in the metadata is $newest, the project is $version"
if [ -n "$appstream" ]; then
  "$appstream" validate --no-net --pedantic "$metainfo" || fail "the metadata does not validate"
  "$appstream" validate-tree --no-net "$prefix" || fail "the installed tree does not validate"
fi

[ "$("$bin" --version)" = "Fifty $version" ] || fail "--version says $("$bin" --version)"

# Launched as a desktop does, through the entry: on a display server of its own when Xvfb is
# there (the window's class must name the entry), else the one line saying there is no display.
home="$root/home"
mkdir -p "$home"
# Xvfb picks a free display itself and names it once it takes connections (-displayfd): a number
# chosen here could be taken by a server this test cannot see, on a shared machine. Left to
# itself it resets each time its last client leaves, and refuses whoever connects meanwhile:
# each xprop below is such a client, and the game starting beside them was turned away.
start_xvfb() {
  command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v gio >/dev/null || return 1
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" \
    2>"$root/xvfb.log" &
  xvfb_pid=$!
  # A loaded machine (CI runs this beside the sanitizer build) can take seconds to start it.
  for _ in $(seq 600); do [ -s "$root/display" ] && break; sleep 0.05; done
  if [ ! -s "$root/display" ]; then
    echo "install: Xvfb did not come up in thirty seconds: $(tail -3 "$root/xvfb.log")"
    return 1
  fi
  display=":$(cat "$root/display")"
}
if start_xvfb; then
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY HOME="$home" DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    gio launch "$desktop" >"$root/launch.log" 2>&1 \
    || fail "gio launch failed: $(cat "$root/launch.log")"
  class=""
  for _ in $(seq 300); do
    class=$(DISPLAY="$display" xprop -name Fifty WM_CLASS 2>/dev/null || true)
    [ -n "$class" ] && break
    sleep 0.1
  done
  [ "$class" = 'WM_CLASS(STRING) = "org.fifty.game", "org.fifty.game"' ] \
    || fail "no window with the entry's class after the launch: '$class' $(cat "$root/launch.log")"
  game_pid=$(DISPLAY="$display" xprop -name Fifty _NET_WM_PID | grep -oE '[0-9]+$')
  [ "$(readlink "/proc/$game_pid/exe")" = "$bin" ] || fail "the window is not the installed binary's"
  [ ! -s "$root/launch.log" ] || fail "a healthy start printed: $(cat "$root/launch.log")"
  kill "$game_pid"
  game_pid=""
else
  echo "install: no display server to be had: the launch is checked without a display"
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$home" "$bin" 2>&1 || true)
  grep -q "no display" <<<"$said" || fail "the installed binary does not say there is no display: $said"
fi

# With its installed assets in place the binary shows pictures; without them it says so, rather
# than take the source tree's.
printf 'state\nquit\n' | SDL_AUDIODRIVER=dummy "$bin" --headless --control --data-dir "$root/data" \
  >"$root/with.txt" 2>"$root/with.log"
grep -q '"sprite":"UI/' "$root/with.txt" || fail "the installed binary shows no pictures"
if grep -q "assets:" "$root/with.log"; then fail "$(cat "$root/with.log")"; fi
mv "$data/assets" "$root/assets-away"
(cd "$(dirname "$0")/../.." && printf 'quit\n' | SDL_AUDIODRIVER=dummy "$bin" --headless --control \
  --data-dir "$root/data" >/dev/null 2>"$root/without.log")
grep -q "assets: no assets folder found" "$root/without.log" \
  || fail "with its assets gone the installed binary found others: $(cat "$root/without.log")"
mv "$root/assets-away" "$data/assets"

cmake --build "$build" --target uninstall >"$root/uninstall.log" 2>&1 \
  || fail "uninstall failed: $(cat "$root/uninstall.log")"
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./share ./share/applications ./share/applications/other.desktop " ] \
  || fail "uninstall left (or took) more than the folder that was there before: $left"
echo "install: all in place under a scratch prefix, and all gone after uninstall"
