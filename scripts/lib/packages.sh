# The Debian packages Tavrik needs to build, run and test, by what needs them; installs those
# that are missing.
# What building the Linux watch needs.
TAVRIK_BUILD_PACKAGES=(
  cmake make g++ pkg-config
  libfltk1.3-dev libx11-dev libxext-dev libxft-dev libxrandr-dev libxinerama-dev libpng-dev
  libgtk-3-dev libgtk-layer-shell-dev libwayland-dev  # the Wayland back-end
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
  dpkg-dev file desktop-file-utils appstream lintian unzip locales
  xtrace xrestop  # scripts/compare-clocks: X requests and resources per client
  strace  # scripts/compare-clocks: system calls per wakeup
  clang libclang-rt-14-dev
  # Wayland desktops with their Xwayland for the end-to-end tests, their pointers and screenshots
  sway grim kwin-wayland mutter xwayland weston dbus-daemon
  libwayland-dev libwayland-bin plasma-wayland-protocols libglib2.0-dev
  # Follow mode over a GTK window that draws its own title bar, on a compositing window manager
  xfwm4 xfconf
)
TAVRIK_PACKAGES=("${TAVRIK_BUILD_PACKAGES[@]}" "${TAVRIK_WINDOWS_PACKAGES[@]}"
                 "${TAVRIK_DISPLAY_PACKAGES[@]}" "${TAVRIK_TEST_ONLY_PACKAGES[@]}")

# tavrik_install_packages [PACKAGE...]: installs those missing of the given ones, or of all.
tavrik_install_packages() {
  local wanted=("$@") missing=()
  [ ${#wanted[@]} -gt 0 ] || wanted=("${TAVRIK_PACKAGES[@]}")
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Another apt (an unattended upgrade, a second checkout's set-up) may hold the lock for a while.
  local wait_for_lock=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${wait_for_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
}
