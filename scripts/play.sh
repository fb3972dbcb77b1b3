#!/usr/bin/env bash
# Installs what is missing, builds the windowed 1024x768 game and starts it from
# build/bin, beside build/assets.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the game's window on; on a machine without one, run" >&2
  echo "  xvfb-run -s '-screen 0 1280x1024x24' bash scripts/play.sh" >&2
  exit 1
fi
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target SkyMender-1024x768-windowed
cd build/bin
exec ./SkyMender-1024x768-windowed
