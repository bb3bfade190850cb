#!/usr/bin/env bash
# What scripts/run asks apt-get to install on a machine that has none of Tavrik's packages:
# the Linux build's needs, the private display's programs only without a display, MinGW-w64
# and Wine only with --windows, and never the test tools. apt-get, dpkg-query and sudo are
# stand-ins that record the request; cmake stops the run right after the install step.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT
cat >"$shims/dpkg-query" <<'SHIM'
#!/bin/sh
exit 1
SHIM
cat >"$shims/apt-get" <<'SHIM'
#!/bin/sh
case " $* " in *" update "*) exit 0 ;; esac
echo "$@" >>"$TAVRIK_TEST_APT_LOG"
SHIM
cat >"$shims/sudo" <<'SHIM'
#!/bin/sh
exec "$@"
SHIM
cat >"$shims/cmake" <<'SHIM'
#!/bin/sh
exit 3
SHIM
chmod +x "$shims"/*

failures=0
# check NAME DISPLAY ARGS -- WANTED... -- UNWANTED...
check() {
  local name="$1" display="$2" args="$3"
  shift 3
  local log="$shims/apt-$RANDOM.log"
  : >"$log"
  env PATH="$shims:$PATH" TAVRIK_TEST_APT_LOG="$log" DISPLAY="$display" \
    "$root/scripts/run" $args >/dev/null 2>&1 || true
  local installed=" $(tr '\n' ' ' <"$log") " package wanted=1
  for package in "$@"; do
    if [ "$package" = "--" ]; then wanted=0; continue; fi
    if [ $wanted = 1 ] && [[ "$installed" != *" $package "* ]]; then
      echo "FAIL $name: $package not installed (asked for:$installed)"; failures=$((failures + 1))
    elif [ $wanted = 0 ] && [[ "$installed" == *" $package "* ]]; then
      echo "FAIL $name: $package installed"; failures=$((failures + 1))
    fi
  done
}

check "Linux on a display" ":0" "" \
  libfltk1.3-dev libxft-dev cmake g++ fonts-noto-cjk \
  -- xvfb openbox wine wine64 g++-mingw-w64-x86-64 libgtest-dev tesseract-ocr faketime
check "Linux without a display" "" "" \
  libfltk1.3-dev xvfb openbox xdotool \
  -- wine g++-mingw-w64-x86-64 libgtest-dev libbenchmark-dev tesseract-ocr
check "Windows on a display" ":0" "--windows" \
  g++-mingw-w64-x86-64 wine wine64 fonts-noto-cjk \
  -- xvfb libgtest-dev tesseract-ocr lintian
[ $failures = 0 ] && echo "scripts/run installs what each run needs, and no more"
exit $((failures > 0))
