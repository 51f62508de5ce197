#!/usr/bin/env bash
# The inside of tools/soak.sh, run within the virtual display:
#   soak-inside.sh PROGRAM FOLDER SECONDS MEMORY_FILE LOG_FILE
set -uo pipefail
program=$1 folder=$2 seconds=$3 memoryFile=$4 logFile=$5

cd "$folder"
"$program" >"$logFile" 2>&1 &
game=$!

# Keys and clicks go through the X server's test extension, as a user's
# would, to the focused window; a full-screen switch keeps the focus there.
# The game's window: the first visible one that is not the root.
window=""
for _ in $(seq 100); do
  rootWindow=$(xdotool search --maxdepth 0 --name "" 2>/dev/null)
  window=$(xdotool search --maxdepth 1 --onlyvisible --name "" 2>/dev/null | grep -vx "$rootWindow" | head -n1)
  [ -n "$window" ] && break
  kill -0 $game 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "The game never showed a window."; kill $game 2>/dev/null; wait $game; exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null

# Everything but "q", which quits from the main menu.
keys=(w a s d e r t y u i o p f g h j k l z x c v b n m 0 1 2 3 4 5 6 7 8 9
      space Return BackSpace Tab Escape Left Right Up Down Prior Next
      F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 plus minus period comma)
# A point of the window, never on the main menu's quit button (50 < x <
# 150, 350 < y < 415, strict bounds).
randomPoint() {
  while true; do
    x=$((RANDOM % 800)) y=$((RANDOM % 600))
    if ! { [ $x -ge 50 ] && [ $x -le 150 ] && [ $y -ge 350 ] && [ $y -le 415 ]; }; then return; fi
  done
}
randomAction() {
  case $((RANDOM % 10)) in
    0 | 1) xdotool key "${keys[RANDOM % ${#keys[@]}]}" ;;
    2 | 3 | 4)
      # Held for up to half a second: the game reads most keys as held
      # during a frame, which a tap of a few microseconds may fall between.
      key=${keys[RANDOM % ${#keys[@]}]}
      xdotool keydown "$key"
      sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
      xdotool keyup "$key" ;;
    5) xdotool key a ;;  # the editor, on and off
    6 | 7)
      randomPoint
      xdotool mousemove --window "$window" $x $y click $((RANDOM % 3 + 1)) ;;
    *)
      randomPoint
      button=$((RANDOM % 3 + 1))
      xdotool mousemove --window "$window" $x $y mousedown $button
      for _ in 1 2 3 4; do randomPoint; xdotool mousemove --window "$window" $x $y; sleep 0.02; done
      xdotool mouseup $button ;;
  esac
}
residentKiB() { awk '/^VmRSS:/ { print $2 }' "/proc/$game/status" 2>/dev/null; }

: >"$memoryFile"
start=$(date +%s)
nextSample=$((start + 10))
exited=""
while true; do
  now=$(date +%s)
  if ! kill -0 $game 2>/dev/null; then exited=$((now - start)); break; fi
  [ $((now - start)) -ge "$seconds" ] && break
  if [ "$now" -ge "$nextSample" ]; then
    echo "$((now - start)) $(residentKiB)" >>"$memoryFile"
    nextSample=$((nextSample + 10))
  fi
  randomAction 2>/dev/null
  sleep 0.05
done

# Quits as a player does, from whatever menu is open: F12 takes the options
# menu back to the main menu (and is nothing elsewhere), "q" quits from the
# main menu (and is an ordinary key in the game), Escape opens the main menu
# from the game (or closes an editor dialogue first).
quitTheGame() {
  for _ in 1 2 3 4; do
    for key in F12 q Escape q; do
      kill -0 $game 2>/dev/null || return 0
      xdotool key $key 2>/dev/null
      sleep 0.5
    done
  done
  kill -0 $game 2>/dev/null && return 1
  return 0
}

status=0
if [ -n "$exited" ]; then
  wait $game; code=$?
  echo "The game exited after $exited s with status $code; the end of its output:"
  tail -n 20 "$logFile"
  status=1
elif quitTheGame; then
  wait $game; code=$?
  if [ $code -ne 0 ]; then
    echo "The game quit through its menu with status $code; the end of its output:"
    tail -n 20 "$logFile"
    status=1
  fi
else
  echo "The game did not quit through its menu; stopping it."
  kill $game 2>/dev/null; wait $game 2>/dev/null
  status=1
fi
# Samples: "SECONDS KIB". The figure after the first minute is the base.
awk -v ran="$seconds" '
  NF == 2 && $2 != "" { n++; t[n] = $1; m[n] = $2; if ($2 > max) max = $2; if (base == "" && $1 >= 60) base = $2 }
  END {
    if (n == 0) { print "No memory sample was taken."; exit }
    printf "Resident memory (%d samples, every 10 s): first %.1f MiB at %d s, last %.1f MiB at %d s, highest %.1f MiB\n",
           n, m[1] / 1024, t[1], m[n] / 1024, t[n], max / 1024
    if (base != "") printf "After the first minute: %.1f MiB, last %+.1f%% from it\n", base / 1024, (m[n] - base) * 100 / base
  }' "$memoryFile"
[ $status -eq 0 ] && echo "The game ran for the whole $((seconds / 60)) minutes without exiting, then quit through its menu with status 0."
exit $status
