#include "DemoTerrain.h"

#include <algorithm>
#include <cmath>

#include "CubeGrid.h"
#include "DemoTypes.h"
#include "support/FatalReport.h"

namespace {

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
double smooth(double v) {
  v = clamp01(v);
  return v * v * (3 - 2 * v);
}

// The lake: a bowl below the water, its rim above it.
const double lakeX = -18, lakeZ = -36, lakeRadius = 14, lakeDepth = -5, lakeRim = 3;

const double shelfWidth = 14;

// Where the island's shore lies, at an angle around its middle.
double shoreDistance(double angle) { return 60 + 5 * std::sin(3 * angle + 0.5) + 3 * std::cos(5 * angle - 1); }

// Rounded hills on gently rolling land.
const struct {
  double x, z, height, radius;
} hillTops[] = {{40, 6, 9, 20}, {-42, 30, 7, 18}, {12, 48, 5, 14}, {-46, -16, 6, 13}, {24, -44, 4, 12}};

double hills(double x, double z) {
  double h = 5.5 + 1.5 * std::sin(x / 9) * std::cos(z / 11) + std::sin((x + z) / 13);
  for (const auto& top : hillTops) {
    const double d = std::hypot(x - top.x, z - top.z) / top.radius;
    h += top.height * std::exp(-d * d);
  }
  return h;
}

}  // namespace

DemoTerrain::DemoTerrain(int halfExtent) : halfExtent(halfExtent) {
  const size_t columns = size_t(2 * halfExtent) * size_t(2 * halfExtent);
  levels.resize(columns);
  paving.assign(columns, -1);
  for (int z = -halfExtent; z < halfExtent; ++z)
    for (int x = -halfExtent; x < halfExtent; ++x) levels[indexOf(x, z)] = naturalHeight(x + 0.5, z + 0.5);
}

double DemoTerrain::naturalHeight(double x, double z) {
  const double r = std::hypot(x, z), shore = shoreDistance(std::atan2(z, x));
  // Land rises from the shore over 14 columns. The sea floor falls away from
  // it to a shelf, which ends in a drop to the open sea, where there is no
  // ground to draw.
  if (r > shore + shelfWidth) return openSea;
  const double inland = smooth((shore - r) / 14);
  const double seabed = -4;
  const double land = hills(x, z);
  const double ground = seabed + (land - seabed) * inland;
  const double fromLake = std::hypot(x - lakeX, z - lakeZ) / lakeRadius;
  return std::min(ground, lakeDepth + (lakeRim - lakeDepth) * fromLake * fromLake);
}

bool DemoTerrain::contains(int x, int z) const {
  return x >= -halfExtent && x < halfExtent && z >= -halfExtent && z < halfExtent;
}

size_t DemoTerrain::indexOf(int x, int z) const {
  CHECK(contains(x, z));
  return size_t(z + halfExtent) * size_t(2 * halfExtent) + size_t(x + halfExtent);
}

void DemoTerrain::level(const ColumnRect& area, int height, int blend) {
  for (int z = area.z0 - blend; z < area.z1 + blend; ++z)
    for (int x = area.x0 - blend; x < area.x1 + blend; ++x) {
      if (!contains(x, z)) continue;
      // Columns beyond the rectangle move less the further out they lie.
      const int outside = std::max({area.x0 - x, x - (area.x1 - 1), area.z0 - z, z - (area.z1 - 1), 0});
      const double weight = 1 - double(outside) / (blend + 1);
      double& at = levels[indexOf(x, z)];
      at += (height - at) * weight;
    }
}

void DemoTerrain::pave(const Float2& from, const Float2& to, float halfWidth, int type) {
  const Float2 along = to - from;
  const float length = along.length();
  for (int z = -halfExtent; z < halfExtent; ++z)
    for (int x = -halfExtent; x < halfExtent; ++x) {
      const Float2 at = Float2(x + 0.5f, z + 0.5f) - from;
      const float t = std::min(length, std::max(0.f, (at.x() * along.x() + at.y() * along.y()) / length));
      const Float2 nearest = from + along * (t / length);
      if ((Float2(x + 0.5f, z + 0.5f) - nearest).length() <= halfWidth && height(x, z) > 2)
        paving[indexOf(x, z)] = type;
    }
}

void DemoTerrain::pave(const ColumnRect& area, int type) {
  for (int z = area.z0; z < area.z1; ++z)
    for (int x = area.x0; x < area.x1; ++x) paving[indexOf(x, z)] = type;
}

int DemoTerrain::height(int x, int z) const {
  return contains(x, z) ? std::max(openSea, static_cast<int>(std::lround(levels[indexOf(x, z)]))) : openSea;
}

int DemoTerrain::surfaceType(int x, int z) const {
  if (contains(x, z) && paving[indexOf(x, z)] >= 0) return paving[indexOf(x, z)];
  const int h = height(x, z);
  // The water bobs between y = -1 and 1: beaches reach a little above it.
  if (h >= 4) return GRASS;
  return h >= -2 ? SAND : GRAVEL;
}

int DemoTerrain::layerType(int surface, int depth) {
  if (depth == 0) return surface;
  if (depth <= 2 && surface == GRASS) return DIRT;
  if (depth <= 2 && surface == SAND) return SAND;
  return STONE;
}

void DemoTerrain::fillGrid(CubeGrid& grid) const {
  for (int z = -halfExtent; z < halfExtent; ++z)
    for (int x = -halfExtent; x < halfExtent; ++x) {
      const int top = height(x, z);
      if (top == openSea) continue;
      // Down to the lowest neighbour's top, or to the shelf's foot beside the
      // open sea.
      const int lowest = std::max(
          shelfFoot, std::min({top - 1, height(x - 1, z), height(x + 1, z), height(x, z - 1), height(x, z + 1)}));
      const int surface = surfaceType(x, z);
      for (int y = lowest; y < top; ++y) grid.set(Int3(x, y, z), layerType(surface, top - 1 - y));
    }
}
