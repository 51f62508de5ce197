#include "RegionMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CubeTextureTable.h"
#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "support/MeshCollector.h"

bool drawShadows = true;

namespace {

// Face-hiding probes reach this far out of a face, in world units, and are
// pulled in by the shrink factor so that they fall inside a neighbour that
// covers the face exactly.
const float probeDistance = 0.5f;
const float probeShrink = 0.9999f;
// Shadow triangles float this far above their face, in world units.
const float shadowLift = 0.1f;
// Texture coordinates are multiplied by this unless the type's noDivide is set.
const float divideFactor = 0.04f;

// Corners of each box face (in cube face order), as signs of the half extents.
const float faceCorners[6][4][3] = {
    {{-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}, {+1, +1, -1}},  // top
    {{-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}},  // bottom
    {{-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}},  // front
    {{-1, +1, -1}, {+1, +1, -1}, {+1, -1, -1}, {-1, -1, -1}},  // back
    {{-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}},  // left
    {{+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1}},  // right
};

// Base texture coordinates (s, t) of the same corners: 0 for zero, else
// 1 + the axis of the texture scale they take (1 x, 2 y, 3 z).
const unsigned char faceTexCoords[6][4][2] = {
    {{0, 3}, {0, 0}, {1, 0}, {1, 3}},  // top
    {{0, 0}, {1, 0}, {1, 3}, {0, 3}},  // bottom
    {{0, 0}, {1, 0}, {1, 2}, {0, 2}},  // front
    {{1, 2}, {0, 2}, {0, 0}, {1, 0}},  // back
    {{0, 0}, {3, 0}, {3, 2}, {0, 2}},  // left
    {{3, 0}, {3, 2}, {0, 2}, {0, 0}},  // right
};

// The axis (0 x, 1 y, 2 z) and direction each cube face looks out along.
const int faceAxis[6] = {1, 1, 2, 2, 0, 0};
const float faceDirection[6] = {1.f, -1.f, 1.f, -1.f, -1.f, 1.f};
// Outward directions of the shadow faces.
const signed char shadowFaceNormals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

// The shadow face of each cube face.
const int shadowFaceOf[6] = {SHADOW_FACE_TOP,  SHADOW_FACE_BOTTOM, SHADOW_FACE_FRONT,
                             SHADOW_FACE_BACK, SHADOW_FACE_LEFT,   SHADOW_FACE_RIGHT};

// The random texture offset, drawn in this order: which pair of faces, which
// coordinate (0 s, 1 t), and the scale axis it is multiplied by.
struct RandomOffset {
  int firstFace;
  int coordinate;
  int scaleAxis;
};
const RandomOffset randomOffsets[6] = {{FACE_TOP, 1, 2},  {FACE_TOP, 0, 0},  {FACE_FRONT, 1, 1},
                                       {FACE_FRONT, 0, 0}, {FACE_LEFT, 1, 1}, {FACE_LEFT, 0, 2}};

const Float2 shadowTexCoords[3] = {Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(0.f, 1.f)};

// Most cells of the zone grid along the longest side of the region's content.
const int gridCells = 16;

Float3 along(const signed char direction[3], float distance) {
  return Float3(direction[0] * distance, direction[1] * distance, direction[2] * distance);
}

// The box of a zone, computed exactly as CubeZone::containsPoint computes it.
void zoneBox(const CubeZone& zone, Float3& min, Float3& max) {
  Float3 half = zone.size * 0.5f;
  min = zone.position - half;
  max = half + zone.position;
}

// The four corners of a face of a box of half extents `half` at `position`.
void faceCornersOf(int face, const Float3& half, const Float3& position, Float3 corners[4]) {
  for (int corner = 0; corner < 4; ++corner) {
    const float* sign = faceCorners[face][corner];
    corners[corner] = Float3(sign[0] * half.x(), sign[1] * half.y(), sign[2] * half.z()) + position;
  }
}

// One coordinate of a face-hiding probe: the probe of a corner is
// position + (corner + n - position) x probeShrink, n reaching probeDistance
// out of the face (0 along the axes the face lies in).
float probeCoordinate(float sign, float half, float position, float n) {
  return position + ((sign * half + position) + n - position) * probeShrink;
}

// Random numbers from 0 to 32767, whatever the C library's RAND_MAX: an
// offset stays within one repeat of the texture, where texture coordinates
// keep their precision.
const int randomRange = 32768;

// A zone's random texture offsets, by face pair (top and bottom, front and
// back, left and right) and coordinate (s, t).
void drawRandomOffsets(const Float3& scale, float offsets[3][2]) {
  for (const RandomOffset& offset : randomOffsets) {
    int r = std::rand() % randomRange;
    offsets[offset.firstFace / 2][offset.coordinate] = static_cast<float>(r * scale[offset.scaleAxis] / 32767.0);
  }
}

// The texture coordinates of a face for texture scale `scale`, shifted by
// `offsets` when there are any, with t flipped to 1 - t.
void faceTexCoordsOf(int face, const Float3& scale, const float (*offsets)[2], Float2 coords[4]) {
  for (int corner = 0; corner < 4; ++corner) {
    const unsigned char* axis = faceTexCoords[face][corner];
    float st[2] = {axis[0] ? scale[axis[0] - 1] : 0.f, axis[1] ? scale[axis[1] - 1] : 0.f};
    if (offsets != nullptr) {
      st[0] += offsets[face / 2][0];
      st[1] += offsets[face / 2][1];
    }
    coords[corner] = Float2(st[0], 1.f - st[1]);
  }
}

}  // namespace

RegionMeshBuilder::RegionMeshBuilder(const std::vector<CubeZone>& regionZones, CubeTypeManager& cubeTypes,
                                     const CubeTextureTable& textureTable, float parSizeOneCube, bool parWithShadows)
    : zones(regionZones),
      types(cubeTypes),
      textures(textureTable),
      sizeOneCube(parSizeOneCube),
      withShadows(parWithShadows) {
  buildGrid();
}

// The grid holds the box of every collidable zone in each cell whose inside
// the box overlaps; a box only touching a cell's far side is not held there,
// so that lattice-aligned zones meet few candidates. A point on a cell's low
// side is looked up in the cell below too (cellRange), which finds every box
// that contains the point: positions in cells follow coordinates
// monotonically.
void RegionMeshBuilder::buildGrid() {
  std::vector<Box> boxes = collidableBoxes();
  if (boxes.empty()) return;
  sizeGrid(static_cast<int>(boxes.size()));
  fillGrid(boxes);
}

std::vector<RegionMeshBuilder::Box> RegionMeshBuilder::collidableBoxes() {
  std::vector<bool> collidable(static_cast<size_t>(types.count()));
  for (int id = 0; id < types.count(); ++id) collidable[id] = types[id].collidable;
  std::vector<Box> boxes;
  boxes.reserve(zones.size());
  for (const CubeZone& zone : zones) {
    if (!types.exists(zone.id) || !collidable[zone.id]) continue;
    Box box;
    zoneBox(zone, box.min, box.max);
    if (!(box.min <= box.max)) continue;  // an empty or not-a-number box contains no point
    box.zone = &zone;
    for (int axis = 0; axis < 3; ++axis) {
      if (boxes.empty() || box.min[axis] < gridMin[axis]) gridMin[axis] = box.min[axis];
      if (boxes.empty() || box.max[axis] > gridMax[axis]) gridMax[axis] = box.max[axis];
    }
    boxes.push_back(box);
  }
  return boxes;
}

// Cubic cells, fewer for fewer zones, at most gridCells along the longest side.
void RegionMeshBuilder::sizeGrid(int zoneCount) {
  float longest = 0.f;
  for (int axis = 0; axis < 3; ++axis)
    if (std::isfinite(gridMax[axis] - gridMin[axis])) longest = std::max(longest, gridMax[axis] - gridMin[axis]);
  int divisions = std::min(gridCells, std::max(1, 2 * static_cast<int>(std::cbrt(zoneCount))));
  float edge = longest / divisions;  // 0 when tiny zones make it underflow
  for (int axis = 0; axis < 3; ++axis) {
    float extent = gridMax[axis] - gridMin[axis];
    bool divided = extent > 0.f && std::isfinite(extent) && edge > 0.f && std::isfinite(1.f / edge);
    float cells = divided ? std::ceil(extent / edge) : 1.f;
    cellCount[axis] = cells >= divisions ? divisions : cells >= 1.f ? static_cast<int>(cells) : 1;
    cellSize[axis] = divided ? edge : 1.f;
    inverseCellSize[axis] = 1.f / cellSize[axis];
  }
}

// Counts the boxes of every cell, turns the counts into starts, then fills.
void RegionMeshBuilder::fillGrid(const std::vector<Box>& boxes) {
  struct CellRange {
    int lo[3], hi[3];
  };
  std::vector<CellRange> ranges(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i)
    for (int axis = 0; axis < 3; ++axis) {
      int count;
      ranges[i].lo[axis] = cellRange(axis, boxes[i].min[axis], count) + count - 1;
      ranges[i].hi[axis] = std::max(ranges[i].lo[axis], farCellOf(axis, boxes[i].max[axis]));
    }
  auto forEachCell = [&](const CellRange& range, auto visit) {
    for (int z = range.lo[2]; z <= range.hi[2]; ++z)
      for (int y = range.lo[1]; y <= range.hi[1]; ++y)
        for (int x = range.lo[0]; x <= range.hi[0]; ++x) visit(x + cellCount[0] * (y + cellCount[1] * z));
  };
  cellStart.assign(static_cast<size_t>(cellCount[0]) * cellCount[1] * cellCount[2] + 1, 0);
  for (const CellRange& range : ranges) forEachCell(range, [&](int cell) { ++cellStart[cell + 1]; });
  for (size_t cell = 1; cell < cellStart.size(); ++cell) cellStart[cell] += cellStart[cell - 1];
  std::vector<int> next(cellStart.begin(), cellStart.end() - 1);
  cellBoxes.resize(static_cast<size_t>(cellStart.back()));
  for (size_t i = 0; i < boxes.size(); ++i)
    forEachCell(ranges[i], [&](int cell) { cellBoxes[next[cell]++] = boxes[i]; });
}

int RegionMeshBuilder::farCellOf(int axis, float value) const {
  float position = cellPosition(axis, value);
  int last = cellCount[axis] - 1;
  if (!(position < last)) return last;
  int cell = static_cast<int>(position);
  return cell == position ? cell - 1 : cell;
}

// Along an axis a face lies in, its probes take the two coordinates of the
// zone's corners pulled towards its centre, the same for the four faces
// lying in that axis: they and their grid cells are found once per zone.
RegionMeshBuilder::ProbeSpan RegionMeshBuilder::probeSpan(const CubeZone& zone, const Float3& half) const {
  ProbeSpan span;
  for (int axis = 0; axis < 3; ++axis) {
    float a = probeCoordinate(-1.f, half[axis], zone.position[axis], 0.f);
    float b = probeCoordinate(1.f, half[axis], zone.position[axis], 0.f);
    span.low[axis] = a < b ? a : b;
    span.high[axis] = a < b ? b : a;
    span.first[axis] = cellRange(axis, span.low[axis], span.count[axis]);
  }
  return span;
}

// True when another collidable zone of the region holds all four probes of
// the face, that is the box around them. The boxes of the cells of its low
// corner are the only candidates. A coordinate that is not a number lies
// in no cell, so such a face is never hidden.
bool RegionMeshBuilder::isFaceHidden(const CubeZone& zone, int face, const Float3& half, const ProbeSpan& span) const {
  if (cellBoxes.empty()) return false;
  int outward = faceAxis[face];
  float probe = probeCoordinate(faceDirection[face], half[outward], zone.position[outward],
                                faceDirection[face] * probeDistance);
  int first[3] = {span.first[0], span.first[1], span.first[2]}, count[3] = {span.count[0], span.count[1], span.count[2]};
  first[outward] = cellRange(outward, probe, count[outward]);
  if (count[0] * count[1] * count[2] == 0) return false;  // outside every collidable zone
  Float3 low = span.low, high = span.high;
  low[outward] = high[outward] = probe;
  for (int z = first[2]; z < first[2] + count[2]; ++z)
    for (int y = first[1]; y < first[1] + count[1]; ++y)
      for (int x = first[0]; x < first[0] + count[0]; ++x)
        if (cellHides(x + cellCount[0] * (y + cellCount[1] * z), zone, low, high)) return true;
  return false;
}

bool RegionMeshBuilder::cellHides(int cell, const CubeZone& zone, const Float3& low, const Float3& high) const {
  const Box* end = cellBoxes.data() + cellStart[cell + 1];
  for (const Box* box = cellBoxes.data() + cellStart[cell]; box != end; ++box)
    if (box->zone != &zone && box->min <= low && high <= box->max) return true;
  return false;
}

void RegionMeshBuilder::addZone(const CubeZone& zone, MeshCollector& mesh) const {
  if (!types.exists(zone.id)) return;  // its type was removed: nothing to draw it with
  CubeType& type = types[zone.id];
  type.used = true;
  const CubeTypeTextures& ids = textures.texturesOf(zone.id);
  Float3 scale = zone.size / sizeOneCube;
  if (type.noStretch == 0) scale = Float3(1.f, 1.f, 1.f);
  if (type.noDivide == 0) scale = scale * divideFactor;
  // Drawn for every zone that asks, hidden faces or not, so that the draws
  // follow one another as they always have.
  float offsets[3][2];
  if (type.noRandomOffset == 0) drawRandomOffsets(scale, offsets);

  Float3 half = zone.size * 0.5f;
  ProbeSpan span = probeSpan(zone, half);
  for (int face = 0; face < 6; ++face) {
    if (isFaceHidden(zone, face, half, span)) continue;
    Float3 corners[4];
    faceCornersOf(face, half, zone.position, corners);
    Float2 coords[4];
    faceTexCoordsOf(face, scale, type.noRandomOffset == 0 ? offsets : nullptr, coords);
    bool fullyShadowed = zone.faceFullyShadowed[shadowFaceOf[face]];
    mesh.addQuad(fullyShadowed ? ids.faceShadowed[face] : ids.face[face], corners, coords);
  }

  if (withShadows) addShadowTriangles(zone, mesh);
}

void RegionMeshBuilder::addShadowTriangles(const CubeZone& zone, MeshCollector& mesh) const {
  TextureGeometry& overlay = mesh.geometry(textures.shadowTexture());
  // Drawn after, and blended over, the faces it darkens.
  overlay.transparent = true;
  if (zone.shadowPointCount() == 0) return;
  for (int face = 0; face < 6; ++face) {
    Float3 lift = along(shadowFaceNormals[face], shadowLift);
    ShadowPoints points = zone.shadowTriangles(face);
    for (size_t i = 0; i + 3 <= points.size(); i += 3) {
      Float3 corners[3];
      for (int c = 0; c < 3; ++c) corners[c] = (points[i + c] + lift) + zone.position;
      MeshCollector::addTriangle(overlay, corners, shadowTexCoords);
    }
  }
}

void RegionMeshBuilder::addAllZones(MeshCollector& mesh) const {
  reserveRoom(mesh);
  for (const CubeZone& zone : zones) addZone(zone, mesh);
}

// Room for every vertex the zones could add (hidden faces counted too), so
// that no list grows while the mesh is built.
void RegionMeshBuilder::reserveRoom(MeshCollector& mesh) const {
  std::vector<size_t> quadVertices;
  size_t shadowVertices = 0;
  for (const CubeZone& zone : zones) {
    if (!types.exists(zone.id)) continue;
    const CubeTypeTextures& ids = textures.texturesOf(zone.id);
    for (int face = 0; face < 6; ++face) {
      unsigned int texture = zone.faceFullyShadowed[shadowFaceOf[face]] ? ids.faceShadowed[face] : ids.face[face];
      if (texture >= quadVertices.size()) quadVertices.resize(texture + 1, 0);
      quadVertices[texture] += 4;
    }
    if (withShadows) shadowVertices += zone.shadowPointCount();
  }
  for (unsigned int texture = 0; texture < quadVertices.size(); ++texture)
    if (quadVertices[texture] > 0) mesh.reserve(texture, quadVertices[texture], 0);
  if (shadowVertices > 0) mesh.reserve(textures.shadowTexture(), 0, shadowVertices);
}
