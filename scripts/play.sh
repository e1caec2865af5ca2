#!/usr/bin/env bash
# Starts the game in its window. Without a display it plays anyway: the autoplay bot runs the
# game headless for a few game minutes with one live status line, then the final state is drawn
# into a PNG through SDL's offscreen video driver (EGL, no display needed), and the script says
# where the picture is and how to play in a window.
set -euo pipefail
build_dir=${1:-build/dev}
game="$build_dir/app/vantrel"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    # The window runs until it is closed (its state is saved as it goes).
    exec "$game"
fi

# Its own saved game, so the bot never plays the player's; it goes on from the last run.
play_dir="$build_dir/headless-play"
data="$play_dir/data"
config="$play_dir/config"
picture="$play_dir/vantrel.png"
mkdir -p "$data" "$config"

echo "No display: the autoplay bot plays three game minutes headless."
"$game" --headless --autoplay --run-for 180 --speed 30 --seed "$RANDOM" --live-status \
    --data-dir "$data" --config-dir "$config"

# The window's own drawing, into memory instead of onto a screen.
rm -f "$picture"
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" \
    --config-dir "$config" --screenshot "$picture" --screenshot-at 4 --quit-after 4.2 \
    >"$play_dir/render.log" 2>&1 && [[ -s "$picture" ]]; then
    echo "The game as the bot left it: $picture"
else
    echo "The final picture could not be drawn without a display (see $play_dir/render.log)."
fi
echo "To play in a window, run \`make play\` in a desktop session (or: xvfb-run -a $game)."
