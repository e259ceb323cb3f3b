# shellcheck shell=bash
# Shared by the bench scripts that measure real windows; sourced, not run.
# Gives: $work (a scratch folder removed at exit), pids (processes killed at exit),
# need_tools, start_xvfb and median.

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# name, then tools: exits with 2, naming the first tool that is missing.
need_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 2; }
  done
}

# Starts a 1280x1024 Xvfb on a free display and sets XVFB_DISPLAY to it (":N"); fails when the
# server does not come up within five seconds.
start_xvfb() {
  # -noreset: the server would refuse connections while it resets after its last client left.
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || return 1
  # shellcheck disable=SC2034 # read by the scripts that source this
  XVFB_DISPLAY=":$(cat "$work/display")"
}

# The median of the numbers on stdin, one a line; "-" when there are none.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
