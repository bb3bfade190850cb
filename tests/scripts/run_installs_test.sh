#!/usr/bin/env bash
# What scripts/run asks apt-get to install on a machine that has none of Tavrik's packages:
# the Linux build's needs, the private display's programs only without a display, MinGW-w64
# and Wine only with --windows, and never the test tools. And what scripts/test installs where
# Debian 12 and 13 name a package differently: each release's own names, chosen by what apt
# offers. apt-get, apt-cache, dpkg-query and sudo are stand-ins that record the request and
# offer every package but a release's missing ones; cmake stops the run right after the install
# step.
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
# Offers every package named, but those in TAVRIK_TEST_APT_LACKS, as apt-cache policy shows them.
cat >"$shims/apt-cache" <<'SHIM'
#!/bin/sh
[ "$1" = policy ] || exit 100
shift
for package in "$@"; do
  case " $TAVRIK_TEST_APT_LACKS " in *" $package "*) continue ;; esac
  printf '%s:\n  Installed: (none)\n  Candidate: 1.0-1\n' "$package"
done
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
# check NAME COMMAND DISPLAY ARGS LACKING -- WANTED... -- UNWANTED...
check() {
  local name="$1" command="$2" display="$3" args="$4" lacking="$5"
  shift 5
  local log="$shims/apt-$RANDOM.log"
  : >"$log"
  env PATH="$shims:$PATH" TAVRIK_TEST_APT_LOG="$log" DISPLAY="$display" \
    TAVRIK_TEST_APT_LACKS="$lacking" "$root/scripts/$command" $args >/dev/null 2>&1 || true
  local installed=" $(tail -n 1 "$log") " package wanted=1  # the last request installs
  for package in "$@"; do
    if [ "$package" = "--" ]; then wanted=0; continue; fi
    if [ $wanted = 1 ] && [[ "$installed" != *" $package "* ]]; then
      echo "FAIL $name: $package not installed (asked for:$installed)"; failures=$((failures + 1))
    elif [ $wanted = 0 ] && [[ "$installed" == *" $package "* ]]; then
      echo "FAIL $name: $package installed"; failures=$((failures + 1))
    fi
  done
}

check "Linux on a display" run ":0" "" "" \
  libfltk1.3-dev libxft-dev cmake g++ fonts-noto-cjk \
  -- xvfb openbox wine wine64 g++-mingw-w64-x86-64 libgtest-dev tesseract-ocr faketime
check "Linux without a display" run "" "" "" \
  libfltk1.3-dev xvfb openbox xdotool \
  -- wine g++-mingw-w64-x86-64 libgtest-dev libbenchmark-dev tesseract-ocr
check "Windows on a display" run ":0" "--windows" "" \
  g++-mingw-w64-x86-64 wine wine64 fonts-noto-cjk \
  -- xvfb libgtest-dev tesseract-ocr lintian
# What Debian 13 no longer has, and what Debian 12 does not have yet.
check "the tests on Debian 13" test "" "" "libkf5screen-bin libclang-rt-14-dev" \
  libkscreen-bin qt6-wayland clang libclang-rt-dev sway libgtest-dev wine \
  -- libkf5screen-bin qtwayland5
check "the tests on Debian 12" test "" "" "libkscreen-bin" \
  libkf5screen-bin qtwayland5 clang libclang-rt-dev sway libgtest-dev wine \
  -- libkscreen-bin qt6-wayland
[ $failures = 0 ] &&
  echo "scripts/run installs what each run needs, and no more; scripts/test each release's names"
exit $((failures > 0))
