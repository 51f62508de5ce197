#!/usr/bin/env bash
# Makes the demo game's cube face textures with ImageMagick: every picture
# the demo world names, in game/cube_textures/, and its copy for faces in full
# shadow, in game/cube_shadowed_textures/. The results are committed; run this
# again only to change them, then commit what it wrote. Seeds are fixed, so
# the images come out the same.
#
# Cube faces are drawn without lighting, so the pictures carry the light of
# the sun, which the engine places high up towards -x and -z: a material M
# has M.png for the faces turned up, M_lit.png (84 %) for the sides turned
# towards the sun and M_shade.png (66 %) for the sides turned away and the
# faces turned down (tools/world/DemoTypes.cpp says which face shows which).
# A face in full shadow gets only the sky's light, whichever way it turns:
# all three copies in cube_shadowed_textures/ are the material at 48 %, a
# little greyer.
set -euo pipefail
cd "$(dirname "$0")/../game"
command -v convert >/dev/null || { echo "missing ImageMagick: run tools/setup.sh" >&2; exit 1; }
rm -rf cube_textures cube_shadowed_textures
mkdir -p cube_textures cube_shadowed_textures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size=64
# 8-bit RGB without time stamps or other metadata, so a rerun changes no bytes.
out=(-depth 8 -strip -define png:exclude-chunks=date,time,tIME)

# Grey noise on standard input mapped onto the gradient between two colours.
colour() {
  convert - -colorspace gray -auto-level \( -size 1x1 xc:"$1" xc:"$2" +append -filter point -resize 2x1! \) \
    -clut -colorspace sRGB "${out[@]}" png:-
}

# A cloudy texture between two colours (seed, colours, blur, size), as PNG on standard output.
noise() {
  convert -size "${5:-$size}x${5:-$size}" -seed "$1" plasma:grey50-grey50 -blur 0x"$4" png:- | colour "$2" "$3"
}

# Fine speckles that repeat without a seam (seed, colours, blur).
speckle() {
  convert -size ${size}x${size} -seed "$1" xc:grey50 +noise Random -channel G -separate +channel \
    -virtual-pixel tile -blur 0x"$4" png:- | colour "$2" "$3"
}

# Terrain textures get a faint frame so that single cubes can be told apart.
frame() {
  convert - -fill none -stroke 'rgba(0,0,0,0.28)' -strokewidth 1 \
    -draw "rectangle 0,0 $((size - 1)),$((size - 1))" "${out[@]}" "$1"
}

# Grain for the patterned materials: noise laid over a drawn pattern (seed, strength %).
grain() {
  convert - \( -size ${size}x${size} -seed "$1" xc:grey50 +noise Random -channel G -separate +channel \
    -virtual-pixel tile -blur 0x0.7 -auto-level -evaluate multiply 0.$2 -evaluate add $(((100 - $2) / 2))% \) \
    -compose overlay -composite "${out[@]}" "$3"
}

# The base pictures, in the work folder.
cd "$work"
noise 11 '#3f8f2c' '#6cbf45' 0.6 | frame grass.png
noise 12 '#6b4a2b' '#8f6a42' 0.5 | frame dirt.png
noise 13 '#77787a' '#a3a4a6' 0.8 | frame stone.png
noise 14 '#d9c58f' '#eadcab' 0.4 | frame sand.png
noise 15 '#2f6b24' '#4f9a3a' 0.3 | frame leaves.png
speckle 16 '#5f5a52' '#b4ab9c' 0.6 | frame gravel.png
# The side of a grass cube: dirt with a ragged band of grass on top.
convert dirt.png \( grass.png -crop ${size}x14+0+0 +repage \) -geometry +0+0 -composite \
  \( -size ${size}x3 xc:'#3a7a27' \) -geometry +0+14 -composite "${out[@]}" png:- | frame grass_side.png
# Bark: streaks running up the trunk.
convert -size ${size}x${size} -seed 17 xc:grey50 +noise Random -channel G -separate +channel \
  -motion-blur 0x12+90 png:- | colour '#4a3019' '#93693d' | frame bark.png
# The cut end of a log: rings round the centre.
convert -size ${size}x${size} xc: -fx "0.5+0.5*sin(hypot(i-w/2,j-h/2)*0.9)" png:- |
  colour '#9c7446' '#d2ab72' | frame wood_top.png
# Boulders carry one large texture over the whole zone, without a frame.
noise 18 '#5d5a56' '#bdb8b0' 1.2 128 > rock.png

# Patterns that run on from cube to cube, so they have no frame.
# Bricks: two courses a cube, the joints of one course half a brick from the other's.
convert -size ${size}x${size} xc:'#b9b0a2' -fill '#9c4a32' -draw "rectangle 0,2 61,29" \
  -fill '#ad5a3d' -draw "rectangle 0,34 29,61" -draw "rectangle 32,34 63,61" \
  png:- | grain 19 45 brick.png
# Planks: two boards a cube, their ends staggered.
convert -size ${size}x${size} xc:'#a77b4c' -fill '#5e4125' \
  -draw "rectangle 0,0 63,1" -draw "rectangle 0,32 63,33" -draw "rectangle 40,2 41,31" -draw "rectangle 12,34 13,63" \
  -fill '#b68a58' -draw "rectangle 0,8 39,10" -draw "rectangle 14,44 63,46" -fill '#96693e' \
  -draw "rectangle 42,20 63,22" -draw "rectangle 0,54 11,56" png:- | grain 20 40 planks.png
# Roof tiles: rows of four tiles, a dark edge under each row.
convert -size ${size}x${size} xc:'#a9462f' -fill '#6b2618' \
  -draw "rectangle 0,13 63,15" -draw "rectangle 0,29 63,31" -draw "rectangle 0,45 63,47" -draw "rectangle 0,61 63,63" \
  -draw "rectangle 15,0 16,12" -draw "rectangle 47,0 48,12" -draw "rectangle 31,16 32,28" -draw "rectangle 63,16 63,28" \
  -draw "rectangle 0,16 0,28" -draw "rectangle 15,32 16,44" -draw "rectangle 47,32 48,44" \
  -draw "rectangle 31,48 32,60" -draw "rectangle 0,48 0,60" -draw "rectangle 63,48 63,60" \
  png:- | grain 21 45 roof.png
# Cobbles: rounded stones of several greys in dark joints.
convert -size ${size}x${size} xc:'#4d4a46' \
  -fill '#8d8a84' -draw "roundrectangle 1,1 30,18 5,5" -draw "roundrectangle 22,40 44,62 5,5" \
  -fill '#a19d95' -draw "roundrectangle 33,1 62,14 5,5" -draw "roundrectangle 1,21 20,38 5,5" \
  -fill '#7c7973' -draw "roundrectangle 23,21 46,37 5,5" -draw "roundrectangle 47,41 62,62 5,5" \
  -fill '#96928a' -draw "roundrectangle 33,17 62,38 5,5" -draw "roundrectangle 1,41 19,62 5,5" \
  png:- | grain 22 50 cobble.png

# Which base pictures show on faces turned up, and which on the sides.
tops=(grass dirt stone sand gravel wood_top leaves rock brick planks roof cobble)
sides=(grass_side dirt stone sand gravel bark leaves rock brick planks roof cobble)
cd - >/dev/null
for name in "${tops[@]}"; do
  cp "$work/$name.png" "cube_textures/$name.png"
done
for name in "${sides[@]}"; do
  convert "$work/$name.png" -channel RGB -evaluate multiply 0.84 +channel "${out[@]}" "cube_textures/${name}_lit.png"
  convert "$work/$name.png" -channel RGB -evaluate multiply 0.66 +channel "${out[@]}" "cube_textures/${name}_shade.png"
done
# The shadowed copies, from each picture's base material.
for texture in cube_textures/*.png; do
  name=$(basename "$texture" .png)
  base=${name%_lit}
  base=${base%_shade}
  convert "$work/$base.png" -modulate 100,80 -channel RGB -evaluate multiply 0.48 +channel "${out[@]}" \
    "cube_shadowed_textures/$name.png"
done
echo "Cube textures written to game/cube_textures/ and game/cube_shadowed_textures/."
