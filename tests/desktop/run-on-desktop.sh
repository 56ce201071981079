#!/usr/bin/env bash
# Runs one test program on a desktop of its own: a fresh Xvfb display and
# openbox on it, so window tests meet activation, focus and keys as a person
# does, and several programs can run side by side (ctest -j).
#   run-on-desktop.sh PROGRAM [ARGS...]
set -u

here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/hrv-desktop.XXXXXX")
xvfb_pid=
wm_pid=

stop_desktop() {
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  wm_pid=
  xvfb_pid=
}

cleanup() {
  stop_desktop
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "run-on-desktop: $*" >&2
  exit 1
}

command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/deps.sh installs it)"
command -v openbox >/dev/null || fail "openbox is missing (scripts/deps.sh installs it)"
command -v xprop >/dev/null && command -v xdpyinfo >/dev/null ||
  fail "xprop or xdpyinfo is missing (scripts/deps.sh installs x11-utils)"

mkdir -p "$tmp/home" "$tmp/config" "$tmp/run"
chmod 0700 "$tmp/run"

# Starts Xvfb on a free display and openbox on it; false when either does
# not come up within 30 s (a loaded machine can take seconds).
start_desktop() {
  # A display number of its own. Xvfb takes the display's lock file before
  # it listens and leaves at once when another server holds it; the next
  # number is then free to take (-displayfd would pick a number without that
  # lock, and servers starting side by side can then take each other's
  # socket). Runs side by side start from different numbers. -noreset: a
  # server resets when its last client leaves, and a window manager that
  # connects while it does so finds no display.
  local first=$(( 100 + $$ % 800 )) n display=
  for n in $(seq "$first" $(( first + 199 ))); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -nolisten tcp -noreset -screen 0 1280x1024x24 -dpi 96 >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 600); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if xdpyinfo -display ":$n" >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null; then
        display=$n
        break
      fi
      sleep 0.05
    done
    [ -n "$display" ] && break
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      # Alive but not answering within 30 s.
      cat "$tmp/xvfb.log" >&2
      return 1
    fi
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    grep -q "already active" "$tmp/xvfb.log" || { cat "$tmp/xvfb.log" >&2; return 1; }
  done
  [ -n "$display" ] || return 1
  export DISPLAY=":$display"

  HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" \
    openbox --sm-disable --config-file "$here/openbox-rc.xml" >"$tmp/wm.log" 2>&1 &
  wm_pid=$!
  # The window manager is ready once it names its check window on the root.
  for _ in $(seq 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      return 0
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$tmp/wm.log" >&2
  return 1
}

start_desktop || fail "could not start Xvfb with openbox"

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
mkdir -p "$tmp/app-run"
chmod 0700 "$tmp/app-run"
export XDG_RUNTIME_DIR="$tmp/app-run"

"$@"
rc=$?
exit "$rc"
