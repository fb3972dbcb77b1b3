#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need.
# Safe to run again: silent and does nothing when all packages are present.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # physics, audio, Ogg decoding and encoding
  libbox2d-dev libopenal-dev libvorbis-dev libogg-dev
  # window, input and timer; OpenGL 3.3 core on Mesa's software renderer
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  # text and images
  libfreetype-dev libfontconfig-dev fonts-liberation2 libpng-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # sanitizer and fuzz builds; instructions counted for the work of sound fills
  clang libclang-rt-dev valgrind
  # a real X window without a screen, for screenshots, and clicks sent through it
  xvfb xauth libx11-dev libxtst-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Waits for another apt run (say, unattended upgrades on a fresh machine) to finish.
apt_options=(-o DPkg::Lock::Timeout=600 -qq)
$sudo apt-get "${apt_options[@]}" update
$sudo apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null
