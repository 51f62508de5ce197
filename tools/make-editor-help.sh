#!/usr/bin/env bash
# Draws the picture of the editor's "Help" window, game/menus/editor_box.png:
# the editor's keys, in two columns, with ImageMagick and DejaVu Sans (both
# installed by tools/setup.sh). The editor shows it at its own size below the
# Help window, whose top-left corner is at (150, 100) with a 30-pixel title
# bar, so it fits an 800 x 600 window from there: 512 x 256, power-of-two
# sides that the engine never stretches. The picture is committed; run this
# after changing it, then commit what it wrote. An argument names another
# output folder (default: game).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-game}
source tools/common/imagemagick.sh
mkdir -p "$out/menus"

# Each row is "keys|what they do"; the first column fills the left half.
rows=(
  "Space|one corner, then the other:"
  "|fills the box with cubes"
  "arrows|move the cursor in the view"
  "PgUp PgDn|move the cursor up, down"
  "F2 + move|move by half a region"
  "i|cursor back to (0, 0, 0)"
  "d|delete nearest cube or object"
  "F2 + d|clear the cursor's region"
  "Del|delete what is at the cursor"
  "F2 + Del|clear all regions"
  "x|script object at the cursor"
  "v|script object on the ground"
  "t + PgUp PgDn|next, previous object type"
  "F3 + PgUp PgDn|next, previous cube type"
  "F3 + q|add a cube type"
  "F3 + m|modify the current cube type"
  "F3 + r|remove the last cube type"
  "g|generate one region of land"
  "1 to 4 + g|one region, hillside 1 to 4"
  "F2 + g|8 x 8 regions of heightmap"
  "h|shadows of cursor's region"
  "F2 + h|shadows of all regions"
  "s, l|save, load the world file"
  "a|leave the editor"
)

width=512
height=256
top=34       # first row, below the title
spacing=18   # between rows
per_column=12
args=(-fill 'rgba(10,16,28,0.85)' -stroke 'rgba(120,150,200,1)' -strokewidth 2
      -draw "roundrectangle 1,1 $((width - 2)),$((height - 2)) 10,10" -stroke none
      -fill white -font "$bold" -pointsize 15 -annotate +12+20 "Editor keys"
      -font "$font" -pointsize 10 -annotate +262+20 "Mouse: wheel zooms, left drag turns")
for i in "${!rows[@]}"; do
  IFS='|' read -r keys effect <<<"${rows[$i]}"
  x=$((10 + (i / per_column) * 252))
  y=$((top + (i % per_column) * spacing + 12))
  args+=(-fill 'rgba(250,220,120,1)' -font "$bold" -pointsize 10 -annotate "+$x+$y" "$keys"
         -fill white -font "$font" -pointsize 10 -annotate "+$((x + 94))+$y" "$effect")
done
convert -size "${width}x${height}" xc:none "${args[@]}" "${save[@]}" "PNG32:$out/menus/editor_box.png"
echo "Editor help picture written to $out/menus/editor_box.png"
