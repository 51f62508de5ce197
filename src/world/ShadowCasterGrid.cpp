#include "ShadowCasterGrid.h"

#include <algorithm>
#include <cmath>

#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "support/FatalReport.h"

namespace {

// A caster is filed where it spans at most this many cells.
const int maxCellsPerCaster = 64;
// The finest level has about this many cells per caster (finer cells only
// add entries: a caster then lies in more of them), and at most this many
// cells along an axis.
const double finestCellsPerCaster = 0.5;
const int maxCellsPerAxis = 256;

bool isFinite(const Float3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

ShadowCasterGrid::ShadowCasterGrid(const std::vector<const CubeZone*>& zones, const CubeTypeManager& types) {
  all.reserve(zones.size());
  std::vector<uint32_t> regular;
  regular.reserve(zones.size());
  for (const CubeZone* zone : zones) {
    CHECK(zone->id >= 0);
    ShadowCaster caster;
    caster.zone = zone;
    Float3 half = zone->size * 0.5f;
    caster.min = zone->position - half;
    caster.max = half + zone->position;
    caster.collidable = types.exists(zone->id) && types[zone->id].collidable;
    caster.regular = isFinite(caster.min) && isFinite(caster.max) && caster.min <= caster.max;
    (caster.regular ? regular : irregular).push_back(static_cast<uint32_t>(all.size()));
    all.push_back(caster);
  }
  if (regular.empty()) return;
  makeLevels(regular);
  fileCasters(regular);
}

// Level 0 gets cubic cells, about finestCellsPerCaster per caster, over the
// casters' bounds (flat bounds counted as a sixty-fourth of the longest
// side); every next level doubles the edge, up to one cell for everything.
void ShadowCasterGrid::makeLevels(const std::vector<uint32_t>& regular) {
  boundsMin = boundsMax = all[regular[0]].min;
  for (uint32_t i : regular)
    for (int axis = 0; axis < 3; ++axis) {
      boundsMin[axis] = std::min(boundsMin[axis], all[i].min[axis]);
      boundsMax[axis] = std::max(boundsMax[axis], all[i].max[axis]);
    }
  double extent[3], longest = 0;
  for (int axis = 0; axis < 3; ++axis) {
    origin[axis] = boundsMin[axis];
    extent[axis] = static_cast<double>(boundsMax[axis]) - boundsMin[axis];
    longest = std::max(longest, extent[axis]);
    magnitude = std::max(
        {magnitude, std::fabs(static_cast<double>(boundsMin[axis])), std::fabs(static_cast<double>(boundsMax[axis]))});
  }
  double volume = 1;
  for (double side : extent) volume *= std::max(side, longest / 64);
  double edge = std::max(std::cbrt(volume / (finestCellsPerCaster * regular.size())), longest / maxCellsPerAxis);
  if (!(edge > 0)) edge = 1;  // every caster in one point
  for (;;) {
    Level level;
    level.edge = edge;
    level.inverseEdge = 1 / edge;
    bool single = true;
    for (int axis = 0; axis < 3; ++axis) {
      double cells = std::ceil(extent[axis] * level.inverseEdge);
      level.count[axis] = cells <= 1 ? 1 : cells >= maxCellsPerAxis ? maxCellsPerAxis : static_cast<int>(cells);
      single = single && level.count[axis] == 1;
    }
    levels.push_back(level);
    if (single) break;
    edge *= 2;
  }
}

int ShadowCasterGrid::levelFor(const ShadowCaster& caster) const {
  for (size_t l = 0;; ++l) {
    long long cells = 1;
    for (int axis = 0; axis < 3; ++axis)
      cells *= cellOf(levels[l], axis, caster.max[axis]) - cellOf(levels[l], axis, caster.min[axis]) + 1;
    if (cells <= maxCellsPerCaster || l + 1 == levels.size()) return static_cast<int>(l);
  }
}

// Counts the entries of every cell, turns the counts into starts, then fills.
void ShadowCasterGrid::fileCasters(const std::vector<uint32_t>& regular) {
  std::vector<int> levelOf(regular.size());
  for (size_t i = 0; i < regular.size(); ++i) levelOf[i] = levelFor(all[regular[i]]);
  auto forEachCell = [&](size_t i, auto fileIn) {
    const ShadowCaster& caster = all[regular[i]];
    const Level& level = levels[levelOf[i]];
    int lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = cellOf(level, axis, caster.min[axis]);
      hi[axis] = cellOf(level, axis, caster.max[axis]);
    }
    for (int z = lo[2]; z <= hi[2]; ++z)
      for (int y = lo[1]; y <= hi[1]; ++y)
        for (int x = lo[0]; x <= hi[0]; ++x) fileIn(cellIndex(level, x, y, z));
  };
  for (Level& level : levels)
    level.cellStart.assign(static_cast<size_t>(level.count[0]) * level.count[1] * level.count[2] + 1, 0);
  for (size_t i = 0; i < regular.size(); ++i)
    forEachCell(i, [&](size_t cell) { ++levels[levelOf[i]].cellStart[cell + 1]; });
  std::vector<std::vector<uint32_t>> next(levels.size());
  for (size_t l = 0; l < levels.size(); ++l) {
    std::vector<uint32_t>& start = levels[l].cellStart;
    for (size_t cell = 1; cell < start.size(); ++cell) start[cell] += start[cell - 1];
    levels[l].entries.resize(start.back());
    next[l].assign(start.begin(), start.end() - 1);
  }
  for (size_t i = 0; i < regular.size(); ++i)
    forEachCell(i, [&](size_t cell) { levels[levelOf[i]].entries[next[levelOf[i]][cell]++] = regular[i]; });
}
