#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need.
# Safe to run again: does nothing when all packages are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libbox2d-dev
  libopenal-dev libopenal1
  libvorbis-dev libogg-dev
  libsdl2-dev
  libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1 libgl-dev libegl-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2
  libpng-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
