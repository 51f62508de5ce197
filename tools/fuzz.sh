#!/usr/bin/env bash
# Builds the fuzz targets of the image decoders, the world file reader, the
# savegame reader and the configuration and OBJ/MTL readers with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/ and runs each
# for FUZZ_SECONDS seconds (default 120), or for FUZZ_RUNS inputs when that
# is set, seeded with the test fixtures, the demo game and fuzz/seeds/.
# Arguments choose the targets: tga, png, jpeg, world, savegame, config, obj (default: all seven).
# Inputs that crash are left in build-fuzz/ as crash-* files.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh fuzz
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCUBEWRIGHT_FUZZ=ON \
  -DCUBEWRIGHT_TESTS=OFF -DCUBEWRIGHT_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tga png jpeg world savegame config obj)
for target in "${targets[@]}"; do cmake --build build-fuzz -j2 --target "fuzz_$target"; done

seeds=build-fuzz/seeds
mkdir -p "$seeds/tga" "$seeds/png" "$seeds/jpeg" "$seeds/world" "$seeds/savegame" "$seeds/config" "$seeds/obj"
cp fuzz/seeds/*.dat "$seeds/world/"
cp fuzz/seeds/savegame/* "$seeds/savegame/"
cp game/world.xml fuzz/seeds/*.xml "$seeds/config/"
cp fuzz/seeds/obj/* tests/fixtures/obj/corpus/*.obj "$seeds/obj/"
cp tests/fixtures/images/tga/*.tga "$seeds/tga/"
cp tests/fixtures/images/pngsuite/*.png tests/fixtures/images/crashers/*.png "$seeds/png/"
if [ ! -e "$seeds/jpeg/colour.jpg" ]; then
  convert -size 24x16 gradient:red-blue "$seeds/jpeg/colour.jpg"
  convert -size 16x16 gradient: -colorspace Gray "$seeds/jpeg/grey.jpg"
  convert -size 32x8 plasma:fractal -interlace JPEG "$seeds/jpeg/progressive.jpg"
fi

limit=(-max_total_time="${FUZZ_SECONDS:-120}")
[ -z "${FUZZ_RUNS:-}" ] || limit=(-runs="$FUZZ_RUNS")
status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "== fuzz_$target (${limit[*]})"
  options=()
  [ ! -e "fuzz/$target.dict" ] || options=(-dict="../fuzz/$target.dict")
  # The model readers print a line per unused vertex or unknown material: keep them off the terminal.
  [ "$target" != obj ] || options+=(-close_fd_mask=3)
  (cd build-fuzz && "fuzz/fuzz_$target" "${limit[@]}" -max_len=65536 -rss_limit_mb=2560 \
     -print_final_stats=1 ${options[@]+"${options[@]}"} "corpus/$target" "seeds/$target") || status=1
done
exit $status
