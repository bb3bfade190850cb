# The Debian packages Tavrik needs to build, run and test; installs those that are missing.
TAVRIK_PACKAGES=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfltk1.3-dev libx11-dev libxext-dev libxtst-dev libxft-dev libxrandr-dev libxinerama-dev
  xvfb xserver-xephyr xauth openbox xdotool x11-utils x11-apps x11-xserver-utils imagemagick
  faketime libfaketime tesseract-ocr tesseract-ocr-eng
  g++-mingw-w64-x86-64 mingw-w64-tools wine wine64
  fonts-noto-cjk fonts-liberation fontconfig
  libpng-dev dpkg-dev file desktop-file-utils appstream lintian unzip locales
  xtrace xrestop  # scripts/compare-clocks: X requests and resources per client
  clang libclang-rt-14-dev
)

# What scripts/run leaves out unless it needs them: the Windows build's tools, the private
# display's programs (when there is a display already), and what only tests and tools use.
TAVRIK_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64)
TAVRIK_DISPLAY_PACKAGES=(xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick)
TAVRIK_TEST_ONLY_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev libxtst-dev x11-apps
  faketime libfaketime tesseract-ocr tesseract-ocr-eng
  dpkg-dev file desktop-file-utils appstream lintian unzip locales
  clang libclang-rt-14-dev xrestop
)

# tavrik_packages_without LIST...: TAVRIK_PACKAGES less the named packages, one per line.
tavrik_packages_without() {
  local package left_out=" $* "
  for package in "${TAVRIK_PACKAGES[@]}"; do
    [[ "$left_out" == *" $package "* ]] || echo "$package"
  done
}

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
