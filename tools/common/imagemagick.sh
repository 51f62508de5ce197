# Sourced by the scripts that draw the demo's pictures: checks that
# ImageMagick and DejaVu Sans are there (tools/setup.sh installs both), names
# the two fonts, and gives the options that make ImageMagick write the same
# file every time.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for f in "$font" "$bold"; do
  [ -r "$f" ] || { echo "missing $f: run tools/setup.sh" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "missing ImageMagick: run tools/setup.sh" >&2; exit 1; }
# No page offsets, no metadata and no timestamps: the same script gives the same files.
save=(+repage -strip -define png:exclude-chunks=date,time)
