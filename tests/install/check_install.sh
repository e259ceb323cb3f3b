#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads there: the binary
# and its assets, the desktop entry, the icons at every size, the AppStream metadata (with
# appstreamcli, when given) and that the installed binary uses only its installed assets.
# Usage: check_install.sh BUILD_DIR VERSION [APPSTREAMCLI]
set -euo pipefail
build=$1 version=$2 appstream=${3:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root" >/dev/null
bin="$root/games/fifty"
[ -x "$bin" ] || fail "no binary at games/fifty"
[ -d "$root/share/fifty/assets/UI" ] || fail "no assets in share/fifty/assets"

desktop="$root/share/applications/org.fifty.game.desktop"
[ -f "$desktop" ] || fail "no desktop entry org.fifty.game.desktop"
grep -qx "Exec=$bin" "$desktop" || fail "the desktop entry does not start $bin: $(grep ^Exec "$desktop")"
grep -qx "Icon=org.fifty.game" "$desktop" || fail "the desktop entry names another icon"

# Each PNG is the size of the folder it is in (width and height from its IHDR chunk).
for size in 16 22 24 32 48 64 128 256 512; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/org.fifty.game.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  got=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
svg="$root/share/icons/hicolor/scalable/apps/org.fifty.game.svg"
grep -q "<svg" "$svg" 2>/dev/null || fail "no scalable icon"

metainfo="$root/share/metainfo/org.fifty.game.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release in the metadata is $newest, the project is $version"
if [ -n "$appstream" ]; then
  "$appstream" validate --no-net --pedantic "$metainfo" || fail "the metadata does not validate"
  "$appstream" validate-tree --no-net "$root" || fail "the installed tree does not validate"
fi

[ "$("$bin" --version)" = "Fifty $version" ] || fail "--version says $("$bin" --version)"
# Without its installed assets the binary says so, rather than take the source tree's.
printf 'state\nquit\n' | SDL_AUDIODRIVER=dummy "$bin" --headless --control --data-dir "$root/data" \
  >"$root/with.txt" 2>"$root/with.log"
grep -q '"sprite":"UI/' "$root/with.txt" || fail "the installed binary shows no pictures"
if grep -q "assets:" "$root/with.log"; then fail "$(cat "$root/with.log")"; fi
rm -rf "$root/share/fifty/assets"
(cd "$(dirname "$0")/../.." && printf 'quit\n' | SDL_AUDIODRIVER=dummy "$bin" --headless --control \
  --data-dir "$root/data" >/dev/null 2>"$root/without.log")
grep -q "assets: no assets folder found" "$root/without.log" \
  || fail "with its assets gone the installed binary found others: $(cat "$root/without.log")"
echo "install: all in place under a scratch prefix"
