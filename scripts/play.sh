#!/usr/bin/env bash
# Starts the game; without a display it runs headless and says so.
set -euo pipefail
build_dir=${1:-build/dev}
exe="$build_dir/app/vantrel"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless game for 60 s of game time."
  exec "$exe" --headless --run-for 60
fi
# The window runs until it is closed (its state is saved as it goes).
exec "$exe"
