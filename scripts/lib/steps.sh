# The long steps of a set-up, told in a line each: what runs, how far it has got and how long it
# took. Everything the commands print goes to one log, which is shown only when a step fails.

TAVRIK_LOG="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/setup.log"
TAVRIK_LOG_STARTED=""

# tavrik_step WHAT COMMAND...: runs COMMAND with its output in the log. Percentages in that
# output (make's "[ 40%]", the status lines apt writes to file descriptor 3) show as progress.
tavrik_step() {
  local what="$1" start=$SECONDS errexit="" statuses
  shift
  if [ -z "$TAVRIK_LOG_STARTED" ]; then
    mkdir -p "$(dirname "$TAVRIK_LOG")"
    : >"$TAVRIK_LOG"
    TAVRIK_LOG_STARTED=1
  fi
  echo "== $what" >>"$TAVRIK_LOG"
  printf '%s:' "$what"
  [[ $- != *e* ]] || errexit=1
  set +e
  "$@" 3>&1 2>&1 </dev/null | tee -a "$TAVRIK_LOG" | tavrik_show_progress
  statuses=("${PIPESTATUS[@]}")
  [ -z "$errexit" ] || set -e
  if [ "${statuses[0]}" -ne 0 ]; then
    echo " failed. The end of its log, $TAVRIK_LOG:"
    tail -n 30 "$TAVRIK_LOG" | sed 's/^/  /'
    return "${statuses[0]}"
  fi
  echo " done ($((SECONDS - start)) s)"
}

# Prints " 10%", " 20%"... as the percentages read reach them.
tavrik_show_progress() {
  awk '
    /^\[ *[0-9]+%\]/ { percent = substr($0, 2) + 0 }
    /^(dl|pm)status:/ { split($0, field, ":"); percent = field[3] + 0 }
    { while (shown + 10 <= percent) { shown += 10; printf " %d%%", shown; fflush() } }'
}
