#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need.
# Idempotent, no prompts; waits for the package lock rather than failing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  antlr3 libantlr3c-dev
  libtinyxml-dev
  libxerces-c-dev
  # The editor's drawing: cairo, and pixman for regions.
  libcairo2-dev libpixman-1-dev
  # PNG pictures, and text with Pango and fontconfig in a standard font.
  libpng-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core
  # zlib, for the decompression bombs the image tests make (libpng needs it too).
  zlib1g-dev
  # The editor's X11 windows through xcb (cursors, keyboard maps), and the
  # tests' X server with its input injection.
  libxcb1-dev libxcb-cursor-dev libxkbcommon-x11-dev libxcb-xkb-dev libxcb-xtest0-dev xvfb
  # A light window manager, for the x11 tests that run as on a desktop.
  openbox
  # 3-D views: offscreen OpenGL through EGL with Mesa's software renderer, OSMesa
  # as the run-time fallback, and GLU for the tests that check our projections.
  libegl-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0 libosmesa6
  locales
  # The user manual, built into PDF at build time: groff's PDF device is not
  # in groff-base, and it is a perl program (installed without recommends).
  groff perl
  # The fuzz build: clang with its sanitizer and libFuzzer runtimes.
  clang libclang-rt-14-dev
  # LLVM's linker, which links the test programs several times faster.
  lld
)

# Where Ardour 7 is installed, CI runs the acceptance check in it
# (tools/ardour-check.sh), which drives the editor with xdotool and takes
# screenshots with xwd and netpbm. Ardour itself is no build dependency.
if command -v ardour7-lua >/dev/null 2>&1; then
  packages+=(xdotool x11-utils x11-apps netpbm)
fi

export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=600 -y -q)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Root runs apt-get itself; anyone else goes through sudo, and without sudo
# the script stops and names what is missing.
SUDO=""
need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      SUDO="sudo"
    else
      echo "install-deps: $1, which needs root, and sudo is not available." >&2
      echo "install-deps: as root, run: $2" >&2
      exit 1
    fi
  fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${#missing[@]} Debian package(s): ${missing[*]}"
  need_root "some packages are missing" "apt-get install ${missing[*]}"
  $SUDO apt-get "${apt_opts[@]}" update
  $SUDO apt-get "${apt_opts[@]}" install --no-install-recommends "${missing[@]}"
else
  echo "install-deps: all ${#packages[@]} Debian packages are installed; nothing is missing"
fi

# A comma-decimal locale, so the tests that check locale independence run
# rather than skip.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  need_root "the de_DE.UTF-8 locale is missing" "localedef -i de_DE -f UTF-8 de_DE.UTF-8"
  if [ -f /etc/locale.gen ] && grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $SUDO locale-gen
  else
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
