#!/usr/bin/env bash
# Draws the demo game's sky and water pictures with ImageMagick: the six
# faces of the skybox in game/skybox/ (the folder that "skybox_directory" in
# game/world.xml names) and game/water.png and game/water_sub.png. The
# pictures are committed; run this after changing it, then commit what it
# wrote. An argument names another output folder (default: game). Seeds are
# fixed, so the pictures come out the same.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "missing ImageMagick: run tools/setup.sh" >&2; exit 1; }

out=${1:-game}
mkdir -p "$out/skybox"
save=(-depth 8 -strip -define png:exclude-chunks=date,time,tIME)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The haze at the horizon is also the fog colour the game script sets, so
# that far water fades into the sky. Keep the two the same.
zenith='#3f74c6'
haze='#c8ddee'
side=512

# Grey noise that repeats without a seam across the left and right edges,
# stretched to clouds wider than high (seed, width, height).
tiling_noise() {
  convert -size "$(($2 / 4))x$(($3 / 2))" -seed "$1" xc:grey50 +noise Random -channel G -separate +channel \
    -virtual-pixel tile -blur 0x5 -auto-level -resize "$2x$3!" png:-
}

# The four sides are one panorama cut in four. Going round to the right
# from the face the player sees at the start (looking along -z), the engine
# shows left.png (-z), front.png (+x), right.png (+z) and back.png (-x).
width=$((4 * side))
half=$((side / 2))
# Upper half: the zenith colour fading into the haze, faster near the horizon.
convert -size 1x"$half" gradient:black-white -evaluate pow 1.8 \
  \( -size 1x1 xc:"$zenith" xc:"$haze" +append -resize 2x1! \) -clut -scale "${width}x${half}!" "$work/sky.png"
# Clouds: the noise's brightest parts, none near the top edge (where the top
# face meets the sides) and thinning into the haze near the horizon.
tiling_noise 31 "$width" "$half" | convert - -level 58%,88% "$work/cover.png"
convert -size 1x"$half" xc: -fx "j/h < 0.18 ? 0 : j/h < 0.4 ? (j/h - 0.18) / 0.22 : j/h < 0.75 ? 1 : 1 - (j/h - 0.75) * 4" \
  -scale "${width}x${half}!" "$work/band.png"
convert "$work/cover.png" "$work/band.png" -compose multiply -composite -evaluate multiply 0.9 "$work/alpha.png"
convert -size "${width}x${half}" xc:'#fbfcff' "$work/alpha.png" -alpha off -compose copy-opacity -composite \
  "$work/clouds.png"
# Lower half: all haze, as the fogged far water is.
convert "$work/sky.png" "$work/clouds.png" -compose over -composite \
  \( -size "${width}x${half}" xc:"$haze" \) -append "$work/panorama.png"
index=0
for face in left front right back; do
  convert "$work/panorama.png" -crop "${side}x${side}+$((index * side))+0" +repage "${save[@]}" "PNG24:$out/skybox/$face.png"
  index=$((index + 1))
done
convert -size "${side}x${side}" xc:"$zenith" "${save[@]}" "PNG24:$out/skybox/top.png"
convert -size "${side}x${side}" xc:"$haze" "${save[@]}" "PNG24:$out/skybox/bottom.png"

# The water surface: blue ripples, partly transparent, so that the lake bed
# shows through; one picture spans 50 world units and repeats without a seam.
convert -size 128x128 -seed 41 xc:grey50 +noise Random -channel G -separate +channel \
  -virtual-pixel tile -blur 0x4 -auto-level \
  \( -size 1x1 xc:'#1d5f96' xc:'#3f86c0' xc:'#8cc3e8' +append -resize 3x1! \) -clut \
  -alpha set -channel A -evaluate set 66% +channel "${save[@]}" "PNG32:$out/water.png"
# The deep layers under it: dark and opaque.
convert -size 64x64 -seed 42 xc:grey50 +noise Random -channel G -separate +channel \
  -virtual-pixel tile -blur 0x2 -auto-level \
  \( -size 1x1 xc:'#0b2a4c' xc:'#17416d' +append -resize 2x1! \) -clut "${save[@]}" "PNG24:$out/water_sub.png"
echo "Sky and water pictures written to $out/"
