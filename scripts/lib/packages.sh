# The Debian packages Tavrik needs to build, run and test, in groups by what needs them, and
# their installing. Where releases name a need differently, its entry gives the choices, each a
# set of packages, as "a b | c d": the first set apt has every package of is installed, so one
# list serves Debian 12 and 13 and a release's own names are asked of the release.
# What building the Linux watch needs.
TAVRIK_BUILD_PACKAGES=(
  cmake make g++ pkg-config
  libfltk1.3-dev libx11-dev libxext-dev libxft-dev libxrandr-dev libxinerama-dev libxi-dev libpng-dev
  libgtk-3-dev libgtk-layer-shell-dev libwayland-dev  # the Wayland back-end
  wayland-protocols libwayland-bin  # its outputs' places (xdg-output), its fractional scale
  fonts-noto-cjk fonts-liberation fontconfig
  libglib2.0-dev plasma-wayland-protocols nlohmann-json3-dev  # its follow mode
)
# The Windows build and Wine to run it.
TAVRIK_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64)
# A private display with a window manager, where there is no display already.
TAVRIK_DISPLAY_PACKAGES=(xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick)
# What only tests, benchmarks and measuring tools use.
TAVRIK_TEST_ONLY_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev libxtst-dev xserver-xephyr x11-apps
  faketime libfaketime tesseract-ocr tesseract-ocr-eng
  tzdata util-linux mount  # the clock-event tests: zones, and a mount namespace to change one in
  dpkg-dev file desktop-file-utils appstream lintian unzip locales
  xtrace xrestop  # scripts/compare-clocks: X requests and resources per client
  xcompmgr  # the translucent watch's tests: a compositing manager beside openbox
  strace  # scripts/compare-clocks: system calls per wakeup
  clang libclang-rt-dev  # the sanitizers' runtime of the release's own clang
  # Wayland desktops with their Xwayland for the end-to-end tests, their pointers and screenshots
  sway grim kwin-wayland mutter xwayland weston dbus-daemon
  libwayland-dev libwayland-bin plasma-wayland-protocols libglib2.0-dev
  # kscreen-doctor switching KWin's outputs off and on, with the Wayland plugin of its Qt: Qt 6
  # for Plasma 6 (Debian 13), Qt 5 for Plasma 5 (Debian 12)
  "libkscreen-bin qt6-wayland | libkf5screen-bin qtwayland5"
  # Follow mode over a GTK window that draws its own title bar, on a compositing window manager
  xfwm4 xfconf
  mmdebstrap  # scripts/test-fresh-root: a newcomer's first run on a Debian root made afresh
)
TAVRIK_PACKAGES=("${TAVRIK_BUILD_PACKAGES[@]}" "${TAVRIK_WINDOWS_PACKAGES[@]}"
                 "${TAVRIK_DISPLAY_PACKAGES[@]}" "${TAVRIK_TEST_ONLY_PACKAGES[@]}")

TAVRIK_PACKAGE_GROUPS=(build windows display test)

source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

# tavrik_install_packages [GROUP...]: installs those missing of the named groups, or of all;
# says how many each group adds and what they download, then shows the download and the
# installing as they go, with apt's own words in the log.
tavrik_install_packages() {
  local groups=("$@") wanted=() missing=() group package
  [ ${#groups[@]} -gt 0 ] || groups=("${TAVRIK_PACKAGE_GROUPS[@]}")
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another apt (an unattended upgrade, a second checkout's set-up) may hold the lock for a while.
  local apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  local lines=() count=0 bytes=0 total_count total_bytes
  for group in "${groups[@]}"; do
    local -n packages="$(tavrik_package_group "$group")"
    wanted=()
    for package in "${packages[@]}"; do
      tavrik_installed_choice "$package" || wanted+=("$package")
    done
    unset -n packages
    [ ${#wanted[@]} -gt 0 ] || continue
    if [ ${#missing[@]} -eq 0 ]; then
      [ -z "$sudo" ] || sudo -v  # a password asked for now, not amid the progress
      tavrik_step "Reading Debian's package lists" "${apt[@]}" update || return
    fi
    # After the update: a fresh system may have no package lists to choose from before it.
    # shellcheck disable=SC2207  # a choice is names without blanks or wildcards
    missing+=($(for package in "${wanted[@]}"; do tavrik_available_choice "$package"; done))
    # What the groups so far install and download (less what apt has kept from an earlier
    # download), less what the earlier groups do.
    total_count=$("${apt[@]}" install -s --no-install-recommends "${missing[@]}" |
      grep -c '^Inst ' || true)
    total_bytes=$("${apt[@]}" install --print-uris -qq --no-install-recommends "${missing[@]}" |
      awk '{b += $3} END {print b + 0}')
    lines+=("$(printf '  %s: %d packages, %d MB to download' "$(tavrik_package_group_title \
      "$group")" $((total_count - count)) $(((total_bytes - bytes) / 1000000)))")
    count=$total_count bytes=$total_bytes
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Packages to install, $count in all (log: $TAVRIK_LOG):"
  printf '%s\n' "${lines[@]}"
  tavrik_step "Downloading $((bytes / 1000000)) MB" "${apt[@]}" install --download-only -y -qq \
    -o APT::Status-Fd=3 --no-install-recommends "${missing[@]}" || return
  tavrik_step "Installing" "${apt[@]}" install -y -qq -o APT::Status-Fd=3 \
    --no-install-recommends "${missing[@]}"
}

# tavrik_installed_choice ENTRY: whether every package of one of the entry's choices is installed.
tavrik_installed_choice() {
  local choice packages package
  while read -r -d '|' choice; do
    read -r -a packages <<<"$choice"
    for package in "${packages[@]}"; do
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        continue 2
    done
    return 0
  done <<<"$1|"
  return 1
}

# tavrik_available_choice ENTRY: prints the packages of the entry's first choice that apt has a
# candidate of each for; the first choice when none has, so that apt names what it lacks.
tavrik_available_choice() {
  local choice packages first=()
  while read -r -d '|' choice; do
    read -r -a packages <<<"$choice"
    [ ${#first[@]} -gt 0 ] || first=("${packages[@]}")
    if [ "$(apt-cache policy "${packages[@]}" 2>/dev/null | grep -c '^  Candidate: [^(]')" \
         -eq ${#packages[@]} ]; then
      echo "${packages[*]}"
      return
    fi
  done <<<"$1|"
  echo "${first[*]}"
}

# The name of a group's list of packages.
tavrik_package_group() {
  case "$1" in
    build) echo TAVRIK_BUILD_PACKAGES ;;
    windows) echo TAVRIK_WINDOWS_PACKAGES ;;
    display) echo TAVRIK_DISPLAY_PACKAGES ;;
    test) echo TAVRIK_TEST_ONLY_PACKAGES ;;
    *) echo "no package group $1" >&2; return 1 ;;
  esac
}

tavrik_package_group_title() {
  case "$1" in
    build) echo "the Linux build (compiler, FLTK, GTK, fonts)" ;;
    windows) echo "the Windows build (MinGW-w64) and Wine" ;;
    display) echo "a private display (Xvfb, openbox, screenshots)" ;;
    test) echo "the tests' and measurements' tools" ;;
  esac
}
