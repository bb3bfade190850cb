# A private X display with a real window manager, for running the watch without a desktop.
# Every private display the scripts use starts here.

# tavrik_start_private_display [DPI] [WM]: starts Xvfb (96 dpi unless told) on a free display,
# then the window manager, and sets DISPLAY. WM is "openbox" (the default), "none", or
# "openbox-if-it-starts", which goes on without one when openbox fails (the watch needs none to
# be seen). Each process is added to TAVRIK_X_PIDS (the server's first, emptied at the start)
# as soon as it runs, so that a trap set beforehand with tavrik_stop_private_display ends them
# whatever step fails.
tavrik_start_private_display() {
  local dpi="${1:-96}" wm="${2:-openbox}" number server
  TAVRIK_X_PIDS=""
  # Xvfb picks the display itself and tells its number, so two runs never share one. Without
  # -noreset it resets when its last client leaves, as the probe below does just before the
  # window manager connects, and that reset drops the window manager's connection.
  exec {server}< <(exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi "$dpi" -nolisten tcp \
    -noreset 3>&1 >/dev/null 2>&1)
  TAVRIK_X_PIDS="$!"
  if ! read -r -t 30 -u "$server" number || [ -z "$number" ]; then
    exec {server}<&-
    echo "Xvfb did not start" >&2
    return 1
  fi
  exec {server}<&-
  export DISPLAY=":$number"
  tavrik_wait_for "the X server" 30 xdpyinfo || return 1
  if [ "$wm" != none ]; then
    if ! tavrik_start_openbox; then
      [ "$wm" = openbox-if-it-starts ] || return 1
      echo "Going on without a window manager." >&2
    fi
  fi
  # A desktop colour, so the watch's outline shows in screenshots.
  xsetroot -solid '#3a6ea5' 2>/dev/null || true
  xdotool mousemove 0 0
}

# Starts openbox on DISPLAY; when it does not come up, prints its own words, ends it and fails.
tavrik_start_openbox() {
  local pid
  TAVRIK_X_LOG=$(mktemp)
  openbox >/dev/null 2>"$TAVRIK_X_LOG" &
  pid=$!
  TAVRIK_X_PIDS="$TAVRIK_X_PIDS $pid"
  # Up once it names its check window; a window manager that has already given up is waited
  # for no longer.
  tavrik_wait_for "openbox" 30 sh -c "! kill -0 $pid || xprop -root _NET_SUPPORTING_WM_CHECK |
    grep -q 'window id'" 2>/dev/null
  if kill -0 "$pid" 2>/dev/null &&
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
    tavrik_window_manager_frames_windows; then
    rm -f "$TAVRIK_X_LOG"  # openbox goes on writing to it unnamed
    return 0
  fi
  # It writes most of what it has to say to its log file rather than to stderr.
  echo "openbox did not start on $DISPLAY; it said:" >&2
  cat "$TAVRIK_X_LOG" "${XDG_CACHE_HOME:-$HOME/.cache}/openbox/openbox.log" 2>/dev/null |
    sed 's/^/  /' >&2
  tavrik_end_processes "$pid"
  TAVRIK_X_PIDS="${TAVRIK_X_PIDS% "$pid"}"
  rm -f "$TAVRIK_X_LOG"
  return 1
}

# Openbox names its check window before its event loop runs, and a window mapped in that gap
# can go unmanaged, never to be shown; it is ready once a probe window gets its frame.
tavrik_window_manager_frames_windows() {
  local deadline=$((SECONDS + 30)) probe
  while [ "$SECONDS" -lt "$deadline" ]; do
    xmessage -name tavrik-wm-probe -title tavrik-wm-probe probe >/dev/null 2>&1 &
    probe=$!
    if tavrik_wait_for "a frame" 3 tavrik_framed tavrik-wm-probe 2>/dev/null; then
      tavrik_end_processes "$probe"
      return 0
    fi
    tavrik_end_processes "$probe"
  done
  return 1
}

# tavrik_framed TITLE: whether the window manager has framed the window of that title.
tavrik_framed() {
  local id
  id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =
}

tavrik_stop_private_display() {
  # shellcheck disable=SC2086
  tavrik_end_processes ${TAVRIK_X_PIDS:-}
  TAVRIK_X_PIDS=""
  rm -f "${TAVRIK_X_LOG:-}"
}

# tavrik_end_processes PID...: asks them to end, and makes sure they have within a few seconds.
tavrik_end_processes() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  local pid deadline=$((SECONDS + 5))
  for pid in "$@"; do
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# tavrik_forget_faked_clocks PID...: removes what libfaketime leaves in /dev/shm for a program
# it faked the clock of, named by its pid, when the program is killed rather than ending itself.
tavrik_forget_faked_clocks() {
  local pid
  for pid in "$@"; do rm -f "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid"; done
}

# tavrik_wait_for WHAT SECONDS COMMAND...: retries COMMAND until it succeeds.
tavrik_wait_for() {
  local what="$1" seconds="$2"
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Timed out waiting for $what" >&2
      return 1
    fi
    sleep 0.2
  done
}

# Prints the id of the visible window titled Tavrik once it is mapped.
tavrik_window_id() {
  local id
  id=$(xdotool search --onlyvisible --name '^Tavrik$' 2>/dev/null | head -1)
  [ -n "$id" ] && echo "$id"
}

# tavrik_screenshot OUT.png X Y W H SCALE: a crop of the screen, enlarged without smoothing.
tavrik_screenshot() {
  local out="$1" x="$2" y="$3" w="$4" h="$5" scale="${6:-1}"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage -filter point \
    -resize "$((scale * 100))%" "$out"
}
