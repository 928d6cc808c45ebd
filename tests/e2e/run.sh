#!/usr/bin/env bash
# End-to-end tests of the real program: private Xvfb servers with openbox, and
# one with fluxbox, driven with xdotool and wmctrl, looked at with xwininfo,
# xprop and import.
#   PROGRAM=path/to/project1 (default build/project1)
#   SANITIZED_PROGRAM=path/to/project1 built by scripts/sanitize.sh, for one
#     cycle with no sanitizer report (default build-asan/project1 when it is
#     there; without it that scenario is skipped)
#   E2E_SHOTS=folder for the screenshots (default build/e2e-shots)
#   E2E_GDB_CHILD=1 has gdb run the program as its child even where it could
#     attach to it (as it must where ptrace_scope forbids attaching)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

PROGRAM="${PROGRAM:-build/project1}"
SHOTS="${E2E_SHOTS:-build/e2e-shots}"
SANITIZED_PROGRAM="${SANITIZED_PROGRAM-}"

fail() {
  echo "e2e: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}

[[ -x "$PROGRAM" ]] || fail "no program at $PROGRAM (build it first)"
if [[ -n "$SANITIZED_PROGRAM" ]]; then
  [[ -x "$SANITIZED_PROGRAM" ]] || fail "no program at $SANITIZED_PROGRAM (scripts/sanitize.sh builds it)"
elif [[ -x build-asan/project1 ]]; then
  SANITIZED_PROGRAM=build-asan/project1
else
  echo "e2e: no build-asan/project1, so the sanitizer scenario is skipped (scripts/sanitize.sh builds it)"
fi
source scripts/sanitizer-env.sh
for tool in Xvfb openbox fluxbox xdotool wmctrl xwininfo xprop import convert python3 cc gdb; do
  command -v "$tool" >/dev/null || fail "missing $tool (see scripts/install-deps.sh)"
done

work="$(mktemp -d /tmp/e2e.XXXXXX)"
mkdir -p "$work/logs"
pids=()
cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid="${pids[i]}"
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Starts Xvfb on the first free display from :50 up, then the window manager
# $2 (openbox unless said) on it, and waits for the manager; sets $display.
start_display() {
  local size="$1" wm="${2:-openbox}" n pid home ready
  for ((n = 50; n < 200; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    # The server writes its number once it takes connections, and only if the
    # number is its own: another harness may have taken it meanwhile. Without
    # -noreset it starts afresh each time its last client leaves, as the probe
    # below does, and the window manager, connecting then, may be turned away.
    ready="$work/ready-$n"
    Xvfb ":$n" -noreset -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$ready" \
      >"$work/logs/xvfb-$n.log" 2>&1 &
    pid=$!
    for ((t = 0; t < 600; t++)); do
      [[ -s "$ready" ]] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if [[ -s "$ready" ]]; then
      pids+=("$pid")
      home="$HOME"
      if [[ "$wm" == fluxbox ]]; then
        home="$work/home-$n"  # it writes its configuration there
        mkdir -p "$home"
      fi
      HOME="$home" DISPLAY=":$n" "$wm" >"$work/logs/$wm-$n.log" 2>&1 &
      pids+=("$!")
      for ((t = 0; t < 600; t++)); do
        DISPLAY=":$n" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
      done
      DISPLAY=":$n" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fail "$wm did not come up on :$n: $(tail -n 3 "$work/logs/$wm-$n.log")"
      display=":$n"
      return 0
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  return 1
}

cc -O2 -Wall -Wextra -o "$work/xhelper" tests/e2e/xhelper.c -lX11 || fail "cannot build tests/e2e/xhelper.c"

start_display 1920x1080 || fail "no free X display"
main_display="$display"
start_display 1233x774 || fail "no free X display"
design_display="$display"
start_display 1920x1080 || fail "no free X display"
aux_display="$display"
start_display 1920x1080 || fail "no free X display"
boxes_display="$display"
start_display 1920x1080 || fail "no free X display"
second_ok_display="$display"
start_display 1920x1080 || fail "no free X display"
sanitizer_display="$display"
start_display 1920x1080 || fail "no free X display"
xerrors_display="$display"
start_display 1920x1080 fluxbox || fail "no free X display"
fluxbox_display="$display"
echo "e2e: displays $main_display (1920x1080), $design_display (1233x774)," \
  "$aux_display, $boxes_display and $second_ok_display (1920x1080)"
echo "e2e: display $sanitizer_display (1920x1080) for the sanitizer build," \
  "$xerrors_display (1920x1080) for X errors under gdb"
echo "e2e: display $fluxbox_display (1920x1080) under fluxbox"

mkdir -p "$SHOTS"
rm -rf "$SHOTS"/*.png "$SHOTS/logs"

PROGRAM="$PROGRAM" E2E_SHOTS="$SHOTS" E2E_LOGS="$work/logs" E2E_XHELPER="$work/xhelper" \
  E2E_DISPLAY_MAIN="$main_display" E2E_DISPLAY_DESIGN="$design_display" E2E_DISPLAY_AUX="$aux_display" \
  E2E_DISPLAY_BOXES="$boxes_display" E2E_DISPLAY_SECOND_OK="$second_ok_display" \
  SANITIZED_PROGRAM="$SANITIZED_PROGRAM" E2E_DISPLAY_SANITIZER="$sanitizer_display" \
  E2E_DISPLAY_XERRORS="$xerrors_display" E2E_DISPLAY_FLUXBOX="$fluxbox_display" \
  python3 tests/e2e/e2e.py &
pids+=("$!")
wait "$!"
status=$?
unset 'pids[-1]'
if [[ $status -ne 0 ]]; then
  # Keep the program's own output of a failed run, and the servers' and the
  # window managers', next to the screenshots.
  cp -r "$work/logs" "$SHOTS/logs" 2>/dev/null
fi
exit "$status"
