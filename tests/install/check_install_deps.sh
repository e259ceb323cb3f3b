#!/usr/bin/env bash
# tools/install-deps.sh: a group whose packages are all there does nothing and prints nothing;
# an unknown group gets the usage; a user who is neither root nor has sudo is told what to run
# as root, and nothing is tried. Usage: check_install_deps.sh
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/install-deps.sh"
fail() { echo "install-deps: $*" >&2; exit 1; }

out=$(bash "$script" play 2>&1) || fail "play, all installed, failed: $out"
[ -z "$out" ] || fail "play, all installed, printed: $out"
status=0
out=$(bash "$script" everything 2>&1) || status=$?
[ "$status" -eq 2 ] && grep -q "usage: tools/install-deps.sh play|test|web" <<<"$out" \
  || fail "an unknown group gave status $status: $out"

# Neither root nor sudo: a user without sudo on its PATH.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  bin=$(mktemp -d)
  trap 'rm -rf "$bin"' EXIT
  for c in bash dpkg-query grep id cat tail env; do ln -s "$(command -v "$c")" "$bin/$c"; done
  # A copy the other user can read: the checkout may sit in a folder only root may enter.
  cp "$script" "$bin/install-deps.sh"
  chmod 755 "$bin" "$bin/install-deps.sh"
  status=0
  out=$(setpriv --reuid=65534 --regid=65534 --clear-groups env PATH="$bin" HOME=/nonexistent \
    bash "$bin/install-deps.sh" play fifty-no-such-package 2>&1 </dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "without root or sudo the status was $status: $out"
  grep -q "run as root:  apt-get install fifty-no-such-package" <<<"$out" \
    || fail "without root or sudo it did not say what to run: $out"
  ! grep -qi "permission denied\|E: " <<<"$out" || fail "it tried apt anyway: $out"
fi
echo "install-deps: all cases as expected"
