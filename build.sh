#!/usr/bin/env bash
# Set-up and build of 智能管理软件 on Debian 12.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh build  install what is missing, build
# Re-running skips the installing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ lld cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev libqt6sql6-sqlite
  qt6-translations-l10n libsqlite3-dev libhidapi-dev libxlsxwriter-dev libzip-dev libpugixml-dev
  xvfb xauth fonts-wqy-microhei)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_DIR=${BUILD_DIR:-build}

build() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}"
  fi
  cmake --build "$BUILD_DIR"
}

case "${1:-}" in
  run)
    install_packages
    build
    cd "$BUILD_DIR/bin"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "No desktop session found: starting the program on a virtual screen (xvfb-run)."
      exec xvfb-run -a -s "-screen 0 1600x900x24" ./qksoft
    fi
    exec ./qksoft
    ;;
  test)
    install_packages
    build
    cd "$BUILD_DIR"
    # Many short test programs, each starting up and opening its own database copy: more of
    # them than there are cores run at once. Device waits run on virtual time.
    ctest -j"$(( $(nproc) * 4 ))" --output-on-failure
    ;;
  build)
    install_packages
    build
    ;;
  *)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
