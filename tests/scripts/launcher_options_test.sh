#!/usr/bin/env bash
# tavrik's command line as a person meets it: the real programs started with each option, their
# exit status and exactly what they print. No display is given, so a program that started the
# watch where it should have answered would fail instead, or hang until the timeout.
# Usage: launcher_options_test.sh TAVRIK TAVRIK_WAYLAND VERSION WORK_FOLDER
set -uo pipefail
tavrik=$1 tavrik_wayland=$2 version=$3 work=$4
mkdir -p "$work"
scratch=$(mktemp -d "$work/launcher.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# tavrik with the Wayland program beside it, and tavrik alone, as the two packages install them.
mkdir "$scratch/both" "$scratch/alone" "$scratch/runtime"
cp "$tavrik" "$tavrik_wayland" "$scratch/both/"
cp "$tavrik" "$scratch/alone/"
chmod 700 "$scratch/runtime"

failures=0
# run NAME WANTED_STATUS WANTED_STDOUT WANTED_STDERR -- PROGRAM ARGS...
# Outside any session: no X display, no Wayland display and an empty runtime folder, so
# that libwayland finds no compositor under its default name either.
run() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  local got_out got_err got_status
  got_out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u TAVRIK_BACKEND \
    XDG_RUNTIME_DIR="$scratch/runtime" timeout 20 "$@" 2>"$scratch/stderr")
  got_status=$?
  got_err=$(cat "$scratch/stderr")
  if [[ $got_status != "$status" || "$got_out" != $out || "$got_err" != $err ]]; then
    echo "FAIL $name: status $got_status (wanted $status)"
    echo "  stdout: $(head -c 600 <<<"$got_out")"
    echo "  stderr: $got_err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

help_both=$'Usage: tavrik \\[--backend=x11|wayland\\]\n*--backend=x11 *--backend=wayland *-h, --help *--version *TAVRIK_BACKEND*\nBack-ends here: x11, wayland.'
help_alone=$'Usage: tavrik *\nBack-ends here: x11 (the Wayland one, tavrik-wayland, is not installed).'
refusal() { echo "tavrik: unknown option '$1'; see tavrik --help"; }

run "--help lists the options and both back-ends" 0 "$help_both" "" -- "$scratch/both/tavrik" --help
run "-h is --help" 0 "$help_both" "" -- "$scratch/both/tavrik" -h
run "--help without tavrik-wayland names only X11" 0 "$help_alone" "" -- "$scratch/alone/tavrik" --help
run "--help after a back-end still answers" 0 "$help_both" "" -- "$scratch/both/tavrik" --backend=x11 --help
run "--version says the package's version" 0 "tavrik $version" "" -- "$scratch/both/tavrik" --version
run "an unknown option is refused in one line" 2 "" "$(refusal --bogus)" -- "$scratch/both/tavrik" --bogus
run "a word that is no option is refused" 2 "" "$(refusal clock)" -- "$scratch/both/tavrik" clock
run "an unknown back-end is refused" 2 "" \
  "tavrik: unknown back-end 'gtk' (x11 or wayland); see tavrik --help" -- "$scratch/both/tavrik" --backend=gtk
run "--backend without a value is refused" 2 "" \
  "tavrik: --backend needs a value: --backend=x11 or --backend=wayland" -- "$scratch/both/tavrik" --backend
run "tavrik-wayland refuses as tavrik does" 2 "" "$(refusal --bogus)" -- "$scratch/both/tavrik-wayland" --bogus
run "tavrik-wayland answers --version" 0 "tavrik $version" "" -- "$scratch/both/tavrik-wayland" --version
# With no Wayland session at all there is no compositor whose layer-shell could be missing.
run "--backend=wayland without a session says there is none" 1 "" \
  "tavrik: no Wayland session to connect to (WAYLAND_DISPLAY is not set); run tavrik --backend=x11" \
  -- "$scratch/both/tavrik" --backend=wayland
run "--backend=wayland without the program says it is not installed" 1 "" \
  "tavrik: the Wayland back-end (tavrik-wayland) is not installed; run tavrik --backend=x11" \
  -- "$scratch/alone/tavrik" --backend=wayland

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
