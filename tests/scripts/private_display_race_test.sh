#!/usr/bin/env bash
# The scripts' private display comes up with its window manager even when the probe that finds
# the server ready leaves just as the window manager connects, many times in a row, and a window
# mapped as soon as it is up is shown in a frame. The probe here
# (tests/e2e/trials/stalling_probe.cpp) holds the server still as it leaves.
#   private_display_race_test.sh STALLING_PROBE [TIMES]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/lib/xsession.sh"
probe="$1" times="${2:-20}"
shims=$(mktemp -d)
trap 'tavrik_stop_private_display; rm -rf "$shims"' EXIT
ln -s "$probe" "$shims/xdpyinfo"
export PATH="$shims:$PATH"

for ((trial = 1; trial <= times; trial++)); do
  if ! tavrik_start_private_display 96 openbox; then
    echo "FAIL: trial $trial of $times: the private display came up without its window manager"
    exit 1
  fi
  xmessage -title race-window shown >/dev/null 2>&1 &
  window=$!
  if ! tavrik_wait_for "a frame" 10 tavrik_framed race-window 2>/dev/null; then
    echo "FAIL: trial $trial of $times: a window mapped at once was not shown in a frame"
    exit 1
  fi
  tavrik_end_processes "$window"
  read -ra started <<<"$TAVRIK_X_PIDS"
  tavrik_stop_private_display
  for pid in "${started[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then echo "FAIL: trial $trial left process $pid"; exit 1; fi
  done
done
echo "the private display came up with openbox $times times in a row"
