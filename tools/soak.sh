#!/usr/bin/env bash
# Soak run: plays the demo game in a virtual display for MINUTES minutes with
# random keys, clicks and drags (the editor included: "a" toggles it),
# samples the game's resident memory every 10 seconds and reports the first
# and last figures and any exit.
#
#   tools/soak.sh MINUTES
#
# The game runs in a copy of game/, so whatever the editor or the script
# saves stays out of the repository. Quitting keys ("q" in the main menu)
# and the main menu's quit button are never sent: an exit is always a fault.
# At the end the game is quit through its main menu, and must end with
# status 0 (a script or engine resource left behind would end it with a
# report).
# The samples go to soak-memory.txt and the game's output to soak-game.log,
# both in the current directory (SOAK_OUT=DIR puts them elsewhere).
# Exit status: 0 when the game ran to the end and then quit cleanly, else 1.
set -euo pipefail
minutes=${1:-}
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: tools/soak.sh MINUTES (a whole number, 1 or more)" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
root=$PWD
out=${SOAK_OUT:-$root}
mkdir -p "$out"

bash tools/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j2 --target cubewright >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r game/. "$folder"
# Software drawing in the virtual display: multisampling only slows it.
sed -i 's|<bool>|<bool>\n    <disable_multisampling>true</disable_multisampling>|' "$folder/world.xml"

export CUBEWRIGHT_NO_DIALOG=1 ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1024x768x24" bash "$root/tools/soak-inside.sh" \
  "$root/build/cubewright" "$folder" "$((minutes * 60))" "$out/soak-memory.txt" "$out/soak-game.log"
