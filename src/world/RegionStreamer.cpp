/*
 * Keeps one vertex buffer per region near the camera, built on demand and dropped once out of
 * reach or out of date. Each maintenance bumps a pass counter and, for every region in the cube
 * around the camera, restamps its mesh, marks its cube types used and manages its script objects;
 * moved objects are filed only after all are managed, then unstamped meshes are erased. Drawing
 * walks the same cube: shell regions are only prebuilt, one per call, and only with progressive
 * loading, while inner ones are built if needed and drawn. A mesh counts only while its stored
 * revision matches the region's.
 */
#include "RegionStreamer.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "CubeTextureTable.h"
#include "CubeTypeManager.h"
#include "RegionMeshBuilder.h"
#include "WorldIndexator.h"
#include "support/MeshCollector.h"
#include "support/VBO.h"

RegionStreamer::RegionStreamer(WorldIndexator& regionTable, CubeTextureTable& textureTable)
    : table(regionTable), textures(textureTable) {}

RegionStreamer::~RegionStreamer() = default;

int RegionStreamer::radius() const {
  // No table is wider than this, so a longer reach changes nothing (and a
  // view distance grown without bound never overflows the loop bounds).
  const float widest = static_cast<float>(WorldIndexator::maxRegionsPerAxis);
  // For example, a draw distance of 250 with regions of 100 gives 2, so a radius of 3; a negative
  // quotient gives 0.
  float regions = std::trunc(table.drawDistance / table.sizeOneRegion);
  // A quotient that is not a number also fails this test and takes the widest reach.
  if (!(regions < widest)) return WorldIndexator::maxRegionsPerAxis;
  return std::max(0, static_cast<int>(regions) + 1);
}

std::vector<RegionStreamer::NearRegion> RegionStreamer::collectNear(const Float3& camera) const {
  const Int3 centre = table.regionIndexOf(camera);
  const int r = radius();
  Int3 low, high, first, last;
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = centre[axis] - r;
    high[axis] = centre[axis] + r;
    first[axis] = std::max(low[axis], 0);
    last[axis] = std::min(high[axis], table.tableRegionSize[axis] - 1);
  }
  std::vector<NearRegion> near;
  for (int x = first.x(); x <= last.x(); ++x)
    for (int y = first.y(); y <= last.y(); ++y)
      for (int z = first.z(); z <= last.z(); ++z) {
        const Int3 index(x, y, z);
        // The border is the shell of the unclamped cube: with centre 1 and radius 3, low is -2 and
        // high 4, so only index 4 can be border and table-edge regions are drawn as inner ones.
        bool border = false;
        for (int axis = 0; axis < 3; ++axis) border = border || index[axis] == low[axis] || index[axis] == high[axis];
        // The second field is the region's world index, used for the underwater test and the
        // outline centre.
        near.push_back({&table.getRegion(index), index + table.tableRegionOrigin, border});
      }
  return near;
}

void RegionStreamer::maintainRegions(const Float3& camera, RegionObjectCalls* objects) {
  // Meshes stamped with this value survive dropUnmaintainedMeshes.
  ++pass;
  for (const NearRegion& n : collectNear(camera)) {
    keepMesh(*n.region);
    markTypesUsed(*n.region);
    if (objects != nullptr) objects->manage(*n.region);
  }
  if (objects != nullptr) objects->fileMoved(table);
  const int removed = dropUnmaintainedMeshes();
  if (removed > 0) std::cout << "Removed " << removed << " regions" << std::endl;
}

void RegionStreamer::keepMesh(const WorldRegion& region) {
  auto found = meshes.find(&region);
  if (found == meshes.end()) return;
  // An out-of-date mesh is erased rather than stamped, so it is neither drawn nor counted as
  // removed.
  if (found->second.revision != region.revision) meshes.erase(found);  // out of date: rebuilt when drawn
  else found->second.maintained = pass;
}

void RegionStreamer::markTypesUsed(const WorldRegion& region) const {
  CubeTypeManager& types = table.cubeTypes;
  for (const CubeZone& zone : region.cubeZones)
    if (types.exists(zone.id)) types[zone.id].used = true;
}

int RegionStreamer::dropUnmaintainedMeshes() {
  // Only up-to-date meshes count: a region that changed has lost its mesh
  // already, however long it is kept here.
  int removed = 0;
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.maintained == pass) {
      ++it;
      continue;
    }
    // Only meshes that held vertices count in the report.
    if (it->second.vbo->vertexCount > 0) ++removed;
    it = meshes.erase(it);
  }
  return removed;
}

void RegionStreamer::drawRegions(const Float3& camera, bool editorMode, bool renderUnderWater,
                                 RegionPainter& painter, RegionObjectCalls* objects) {
  painter.beginRegions();
  bool borderBuilt = false;
  int built = 0;
  MeshStats total;
  for (const NearRegion& n : collectNear(camera)) {
    if (n.border) {
      // At most one shell mesh is built per call, spreading the cost over frames.
      if (table.progressiveLoading && !borderBuilt && meshOf(*n.region) == nullptr) {
        buildRegionMesh(*n.region);
        borderBuilt = true;
      }
      continue;
    }
    // Regions whose world y index is below zero are skipped unless underwater rendering is on.
    if (renderUnderWater || n.regionIndex.y() >= 0) {
      MeshStats stats = drawRegion(*n.region, painter, objects);
      // Buffers are non-zero only for a mesh built in this call, since buildRegionMesh returns
      // empty stats when one already exists.
      if (stats.buffers > 0) {
        ++built;
        total.buffers += stats.buffers;
        total.vertices += stats.vertices;
      }
    }
    if (editorMode) painter.drawOutline(centreOf(n.regionIndex), table.sizeOneRegion);
  }
  if (built > 0)
    std::cout << "Loaded " << built << " regions (" << total.buffers << " VBO, " << total.vertices << " vertices)"
              << std::endl;
}

MeshStats RegionStreamer::drawRegion(WorldRegion& region, RegionPainter& painter, RegionObjectCalls* objects) {
  const MeshStats stats = buildRegionMesh(region);
  painter.drawMesh(*meshOf(region));
  if (objects != nullptr && !region.objects.empty()) {
    painter.beginObjects();
    objects->draw(region);
    painter.endObjects();
  }
  return stats;
}

MeshStats RegionStreamer::buildRegionMesh(WorldRegion& region) {
  if (meshOf(region) != nullptr) return MeshStats();
  // The builder needs the region's textures in the table first.
  textures.loadTexturesFor(region.cubeZones);
  MeshCollector collector;
  RegionMeshBuilder(region.cubeZones, table.cubeTypes, textures, table.sizeOneCube, withShadows)
      .addAllZones(collector);
  std::unique_ptr<VBO> vbo(new VBO);
  const std::pair<int, int> uploaded =
      vbo->build(collector, [this](unsigned int id) { return textures.glTextureOf(id); });
  // Stamped with the current pass so a mesh built while drawing survives this pass's drop.
  meshes[&region] = RegionMesh{std::move(vbo), region.revision, pass};
  MeshStats stats;
  stats.buffers = uploaded.first;
  stats.vertices = uploaded.second;
  return stats;
}

const VBO* RegionStreamer::meshOf(const WorldRegion& region) const {
  auto found = meshes.find(&region);
  if (found == meshes.end() || found->second.revision != region.revision) return nullptr;
  return found->second.vbo.get();
}

Float3 RegionStreamer::centreOf(const Int3& regionIndex) const {
  const float edge = table.sizeOneRegion;
  // Index 2 with edge 100 gives 250, the middle of the region.
  return Float3((regionIndex.x() + 0.5f) * edge, (regionIndex.y() + 0.5f) * edge, (regionIndex.z() + 0.5f) * edge);
}
