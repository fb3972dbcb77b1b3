#!/usr/bin/env bash
# Installs what is missing, builds the six programs into build/bin (beside build/assets)
# and starts the windowed 1024x768 one, build/bin/SkyMender-1024x768-windowed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display to open the game's window on: play on a machine with a screen." >&2
  echo "A scripted run (SKYMENDER_INPUT_SCRIPT, see README.md) can go on a display nobody sees:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' bash scripts/play.sh" >&2
  exit 1
fi
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target programs
echo "Starting build/bin/SkyMender-1024x768-windowed" >&2
exec build/bin/SkyMender-1024x768-windowed
