#!/usr/bin/env bash
# Set-up and build of 智能管理软件 on Debian 12.
#   ./build.sh run    install what is missing, build the program, start it
#   ./build.sh test   install what is missing, build everything, run every test
#   ./build.sh build  install what is missing, build everything
# Re-running skips the installing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ lld cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev libqt6sql6-sqlite
  qt6-translations-l10n libsqlite3-dev libhidapi-dev libxlsxwriter-dev libzip-dev libpugixml-dev
  xvfb xauth fonts-wqy-microhei fonts-dejavu-core)

# The fonts: WenQuanYi Micro Hei draws the Chinese texts, DejaVu the symbols of the icons.
# `run` needs the desktop's file opener (xdg-open): an export opens its workbook through it, and
# without it no spreadsheet program is found, installed or not.
RUN_PACKAGES=(xdg-utils)
# Only `run` without a desktop session needs these too: the virtual screen is served over VNC,
# with a small window manager on it so that windows can be moved, raised and closed.
SCREEN_PACKAGES=(x11vnc openbox)

# The locks of the package tools. Another package manager (a second terminal, an update that
# runs by itself in the background) holds them while it works.
PACKAGE_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
  /var/cache/apt/archives/lock)
LOCK_WAIT_SECONDS=3600

# The process holding one of the locks ("1234 (unattended-upgr)"), nothing when all are free.
# /proc/locks names each lock's holder and file by device and inode, and anyone may read it.
package_lock_holder() {
  local file id pid
  for file in "${PACKAGE_LOCKS[@]}"; do
    [ -e "$file" ] || continue
    id=$(stat -L -c '%Hd %Ld %i' "$file" 2>/dev/null) || continue
    # shellcheck disable=SC2086
    id=$(printf '%02x:%02x:%s' $id)
    pid=$(awk -v id="$id" '$6 == id { print $5; exit }' /proc/locks 2>/dev/null)
    if [ -n "$pid" ]; then
      echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo "?"))"
      return
    fi
  done
}

# Waits while another package manager works, saying so once, as apt itself can wait.
wait_for_package_lock() {
  local holder waited=0
  holder=$(package_lock_holder)
  [ -z "$holder" ] && return 0
  echo "Another package manager is at work (process $holder): waiting for it to finish"
  echo "(up to $((LOCK_WAIT_SECONDS / 60)) minutes; Ctrl-C stops)..."
  while [ -n "$holder" ]; do
    if [ "$waited" -ge "$LOCK_WAIT_SECONDS" ]; then
      echo "The package manager (process $holder) still holds its lock; try again when it is done." >&2
      exit 1
    fi
    sleep 2
    waited=$((waited + 2))
    holder=$(package_lock_holder)
  done
  echo "The package manager is done; installing."
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  wait_for_package_lock
  # apt waits by itself for the lock of the package database (not for that of the lists); the
  # waits cover a package manager that starts in between.
  $sudo apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" update -qq || {
    wait_for_package_lock
    $sudo apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" update -qq
  }
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" install -y -qq \
    --no-install-recommends "${missing[@]}"
}

BUILD_DIR=${BUILD_DIR:-build}

# Builds the targets named (cmake's --target list), or everything.
build() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}"
  fi
  cmake --build "$BUILD_DIR" "$@"
}

# What `run` builds: the program (with the databases, the settings file, the report templates
# and the user guide it installs beside itself) and the calibrator simulator a first run uses.
# The test programs are left to `test` and `build`.
RUN_TARGETS=(qksoft qksim_program)

# Without a desktop session the program runs on a virtual screen (Xvfb, 1366x768) with a window
# manager (openbox) that x11vnc serves on this machine only (localhost), with a password made
# for this run. Closing the program, Ctrl-C or a closed terminal ends the program, the VNC
# server, the window manager and the screen.
SCREEN_DIR=""
XVFB_PID=""
VNC_PID=""
WM_PID=""
APP_PID=""

stop_virtual_screen() {
  trap - EXIT INT TERM HUP
  local pid
  for pid in "$APP_PID" "$VNC_PID" "$WM_PID" "$XVFB_PID"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  for pid in "$APP_PID" "$VNC_PID" "$WM_PID" "$XVFB_PID"; do
    if [ -n "$pid" ]; then wait "$pid" 2>/dev/null || true; fi
  done
  if [ -n "$SCREEN_DIR" ]; then rm -rf "$SCREEN_DIR"; fi
  echo "The virtual screen, its window manager and the VNC server are stopped."
}

run_on_virtual_screen() {
  SCREEN_DIR=$(mktemp -d -t qksoft-screen.XXXXXX)
  trap stop_virtual_screen EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP

  # A free display, and a cookie so that only this user's programs reach the screen.
  local display=99
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  export XAUTHORITY="$SCREEN_DIR/Xauthority"
  touch "$XAUTHORITY"
  xauth -q add ":$display" . "$(mcookie)"
  Xvfb ":$display" -screen 0 1366x768x24 -nolisten tcp -auth "$XAUTHORITY" >"$SCREEN_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local waited=0
  until [ -S "/tmp/.X11-unix/X$display" ]; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ "$waited" -ge 100 ]; then
      echo "The virtual screen (Xvfb) did not start:" >&2
      cat "$SCREEN_DIR/xvfb.log" >&2
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done

  # A window manager gives windows their title bars: dragged to move, clicked to raise, closed by
  # their button. Started alone (not as a session), it starts no programs of its own.
  DISPLAY=":$display" openbox --sm-disable >"$SCREEN_DIR/openbox.log" 2>&1 &
  WM_PID=$!

  # x11vnc reads the password file and removes it as it starts.
  local password
  password=$(head -c 6 /dev/urandom | base64 | tr '/+' 'xy')
  (umask 077 && printf '%s\n' "$password" >"$SCREEN_DIR/vncpass")
  x11vnc -display ":$display" -auth "$XAUTHORITY" -localhost -autoport 5900 -forever -shared \
    -passwdfile "rm:$SCREEN_DIR/vncpass" -o "$SCREEN_DIR/x11vnc.log" >"$SCREEN_DIR/x11vnc.out" 2>/dev/null &
  VNC_PID=$!
  local port=""
  waited=0
  while [ -z "$port" ]; do
    port=$(sed -n 's/^PORT=\([0-9][0-9]*\)$/\1/p' "$SCREEN_DIR/x11vnc.out")
    if [ -n "$port" ]; then break; fi
    if ! kill -0 "$VNC_PID" 2>/dev/null || [ "$waited" -ge 150 ]; then
      echo "The VNC server (x11vnc) did not start:" >&2
      tail -n 20 "$SCREEN_DIR/x11vnc.log" >&2
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done

  # Without it the program still runs, its windows without title bars.
  if ! kill -0 "$WM_PID" 2>/dev/null; then
    echo "The window manager (openbox) did not start; windows cannot be moved:" >&2
    cat "$SCREEN_DIR/openbox.log" >&2
    WM_PID=""
  fi

  echo
  echo "No desktop session found: the program runs on a virtual screen (1366x768)."
  echo "  See it with a VNC viewer on this machine:  vncviewer localhost::$port"
  echo "  From another machine, tunnel first:        ssh -L $port:localhost:$port $(id -un)@$(hostname)"
  echo "                                             then there: vncviewer localhost::$port"
  echo "  VNC password for this run:                 $password"
  echo "  Windows have title bars (openbox): drag one to move it, click it to raise it; Alt-Tab,"
  echo "  or the middle mouse button on the free screen, lists the windows."
  echo "  The VNC server listens on this machine only (localhost)."
  echo "  To stop: close the program (系统设置 > 关闭) or press Ctrl-C here; the screen and the"
  echo "  VNC server stop with it."
  echo
  DISPLAY=":$display" ./qksoft &
  APP_PID=$!
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  return "$status"
}

case "${1:-}" in
  run)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      install_packages "${RUN_PACKAGES[@]}" "${SCREEN_PACKAGES[@]}"
    else
      install_packages "${RUN_PACKAGES[@]}"
    fi
    build --target "${RUN_TARGETS[@]}"
    cd "$BUILD_DIR/bin"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      status=0
      run_on_virtual_screen || status=$?
      exit "$status"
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
