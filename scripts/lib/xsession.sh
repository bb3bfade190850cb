# A private X display with a real window manager, for running the watch without a desktop.

# tavrik_start_private_display [DPI] [WM]: starts Xvfb (96 dpi unless told) on a free display
# with openbox, or with no window manager when WM is "none"; sets DISPLAY and TAVRIK_X_PIDS
# (the server's first).
tavrik_start_private_display() {
  local dpi="${1:-96}" wm="${2:-openbox}"
  # Xvfb picks the display itself and tells its number, so two runs never share one.
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi "$dpi" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  TAVRIK_X_PIDS="$!"
  tavrik_wait_for "the X server" 30 grep -q . "$number_file"
  export DISPLAY=":$(head -1 "$number_file")"
  rm -f "$number_file"
  tavrik_wait_for "the X server" 30 xdpyinfo
  if [ "$wm" != none ]; then
    openbox >/dev/null 2>&1 &
    TAVRIK_X_PIDS="$TAVRIK_X_PIDS $!"
    tavrik_wait_for "openbox" 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  fi
  # A desktop colour, so the watch's outline shows in screenshots.
  xsetroot -solid '#3a6ea5' 2>/dev/null || true
  xdotool mousemove 0 0
}

tavrik_stop_private_display() {
  # shellcheck disable=SC2086
  [ -n "${TAVRIK_X_PIDS:-}" ] && kill $TAVRIK_X_PIDS 2>/dev/null
  TAVRIK_X_PIDS=""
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
