#!/usr/bin/env bash
# Sets up what the game needs, builds it and opens it in a window. Without a
# display it says so and shows how to play a script headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh --game
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc 2>/dev/null || echo 4)"
velmora=build/play/host/cli/velmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: run headless with '$velmora --headless --script scripts/smoke.vms'" \
       "or in a virtual display with 'xvfb-run -a $velmora'"
  exit 1
fi
exec "$velmora" "$@"
