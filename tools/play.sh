#!/usr/bin/env bash
# Sets up, builds and opens the game in a window. Without a display it says
# so and shows how to play a script headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 4)"
velmora=build/release/host/cli/velmora
assets=build/release/assets
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: run headless with '$velmora --headless --script scripts/smoke.vms --assets $assets'" \
       "or in a virtual display with 'xvfb-run -a $velmora --assets $assets'"
  exit 1
fi
exec "$velmora" --assets "$assets" "$@"
