#!/usr/bin/env bash
# Starts the game in its window. Without a display the game says so in one line, with how to
# run it headless, and exits non-zero.
set -euo pipefail
build_dir=${1:-build/dev}
# The window runs until it is closed (its state is saved as it goes).
exec "$build_dir/app/vantrel"
