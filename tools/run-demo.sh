#!/usr/bin/env bash
# Sets up the machine, builds the engine and runs the demo game in game/.
# With a display the game opens in a window. Without one it runs inside a
# virtual display for a few seconds (CUBEWRIGHT_DEMO_SECONDS, default 6),
# saves what it showed to screenshot.png in the repository root and quits
# through the main menu; the script's status is the game's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target cubewright

cd game
if [ -n "${DISPLAY:-}" ]; then
  exec "$root/build/cubewright" "$@"
fi

seconds=${CUBEWRIGHT_DEMO_SECONDS:-6}
echo "No display: running the demo in a virtual one for $seconds seconds."
export CUBEWRIGHT_NO_DIALOG=1
# The virtual display is drawn in software, where multisampling makes every
# frame dearer: the demo's configuration with it turned off.
config=$(mktemp --suffix=.xml)
trap 'rm -f "$config"' EXIT
sed 's|<bool>|<bool>\n    <disable_multisampling>true</disable_multisampling>|' world.xml >"$config"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0" "${@:3}" &
  game=$!
  sleep "$1"
  import -window root "$2"
  if ! kill -0 $game 2>/dev/null; then
    wait $game; status=$?
    echo "The game ended by itself with status $status."
    exit $status
  fi
  # Quit as a player does: Escape opens the main menu, q ends the game.
  rootWindow=$(xdotool search --maxdepth 0 --name "")
  window=$(xdotool search --maxdepth 1 --onlyvisible --name "" | grep -vx "$rootWindow" | head -n1)
  xdotool windowfocus --sync "$window" key Escape
  sleep 0.5
  xdotool key q
  for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  if kill -0 $game 2>/dev/null; then
    echo "The game did not quit; stopping it."
    kill $game; wait $game; exit 1
  fi
  wait $game; status=$?
  [ $status -eq 0 ] || echo "The game quit with status $status."
  exit $status' "$root/build/cubewright" "$seconds" "$root/screenshot.png" --world_config "$config" "$@"
echo "Screenshot saved to $root/screenshot.png"
