#include "DemoTypes.h"

#include <string>

#include "src/world/CubeTypeManager.h"
#include "support/FatalReport.h"

namespace {

struct TypeLook {
  DemoType type;
  const char* top;
  const char* side;  // the sides show side + "_lit" or side + "_shade"
  const char* bottom;
  unsigned char noStretch;  // 1: the picture repeats once per cube; 0: once per zone
  bool collidable;
};

// Cube faces are drawn without lighting, so the pictures carry the light:
// faces turned towards the sun (which the engine places towards -x and -z)
// show a "_lit" picture, the others a darker "_shade" one. Face order: top,
// bottom, front (+z), back (-z), left (-x), right (+x).
CubeFaceNames faceNames(const TypeLook& look) {
  const std::string lit = std::string(look.side) + "_lit.png", shade = std::string(look.side) + "_shade.png";
  return {std::string(look.top) + ".png", std::string(look.bottom) + ".png", shade, lit, lit, shade};
}

const TypeLook looks[] = {
    {GRASS, "grass", "grass_side", "dirt_shade", 1, true},
    {DIRT, "dirt", "dirt", "dirt_shade", 1, true},
    {STONE, "stone", "stone", "stone_shade", 1, true},
    {SAND, "sand", "sand", "sand_shade", 1, true},
    {GRAVEL, "gravel", "gravel", "gravel_shade", 1, true},
    {COBBLE, "cobble", "cobble", "cobble_shade", 1, true},
    {LOG, "wood_top", "bark", "wood_top", 1, true},
    // The player walks through leaves.
    {LEAVES, "leaves", "leaves", "leaves_shade", 1, false},
    // A boulder is one zone with one picture stretched over each face.
    {ROCK, "rock", "rock", "rock_shade", 0, true},
    {BRICK, "brick", "brick", "brick_shade", 1, true},
    {PLANKS, "planks", "planks", "planks_shade", 1, true},
    {ROOF, "roof", "roof", "roof_shade", 1, true},
};

}  // namespace

void addDemoCubeTypes(CubeTypeManager& types) {
  CHECK_MSG(types.count() == 0, "the demo's cube types go into an empty list");
  static_assert(sizeof(looks) / sizeof(looks[0]) == DEMO_TYPE_COUNT, "every demo type has its look");
  for (const TypeLook& look : looks) {
    // Texture coordinates are not divided and get no random offset, so that
    // every cube shows its picture whole, aligned with its edges.
    const int id = types.addCubeType(faceNames(look), look.noStretch, 1, 1, look.collidable);
    CHECK_MSG(id == look.type, "demo cube type " + std::to_string(look.type) + " got id " + std::to_string(id));
  }
}
