#!/usr/bin/env bash
# Draws the demo game's heightmap, game/world_heightmap.png, with ImageMagick
# (installed by tools/setup.sh): a 256 x 256 grey island whose grey levels
# are the ground's heights, 0 at the sea around it, with rolling hills rising
# toward its middle. The editor's landscape generation spreads it over 8 x 8
# or 32 x 32 regions. The picture is committed; run this after changing it,
# then commit what it wrote. An argument names another output folder
# (default: game).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-game}
command -v convert >/dev/null || { echo "missing ImageMagick: run tools/setup.sh" >&2; exit 1; }
mkdir -p "$out"

# xa, ya run from -1 to 1 across the picture; the island fades out at about
# 0.88 of the way to its edges, and two waves of hills ride on it.
island='xa=(i+0.5)/w*2-1; ya=(j+0.5)/h*2-1; rd=xa*xa+ya*ya; bs=max(0,1-1.3*rd);
pow(bs,1.3)*(0.76+0.17*sin(xa*7+0.7)*cos(ya*6-0.3)+0.07*sin(xa*17+ya*5)*sin(ya*13-xa*3))'

# One 8-bit grey channel, no metadata and no timestamps: the same script gives the same file.
convert -size 256x256 xc:black -fx "$island" -colorspace Gray -type Grayscale -depth 8 \
  +repage -strip -define png:exclude-chunks=date,time -define png:color-type=0 -define png:bit-depth=8 \
  "PNG:$out/world_heightmap.png"
