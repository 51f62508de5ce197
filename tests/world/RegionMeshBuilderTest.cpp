#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "WorldTestHelpers.h"
#include "src/world/CubeTextureTable.h"
#include "src/world/RegionMeshBuilder.h"
#include "support/MeshCollector.h"
#include "tests/common/ChildProcess.h"

namespace {

// Meshes read through the texture table's paths: a quad of type 0's top
// face is "t0", of its shadowed copy "t0 shadowed" (see WithCubeTypes).
class RegionMeshBuilderTest : public WithCubeTypes {
 protected:
  ~RegionMeshBuilderTest() override {
    printed([&] {
      types.clearCubeTypes();
      textures.hasTextures(0);  // the table gives back what it held, quietly
    });
  }
  // Builds every zone of `zones`, as one region, into `mesh`; returns the
  // picture of every quad.
  std::multiset<std::string> meshOf(const std::vector<CubeZone>& zones, MeshCollector& mesh, float cube = 1.f,
                                    bool withShadows = true) {
    textures.loadTexturesFor(zones);
    RegionMeshBuilder(zones, types, textures, cube, withShadows).addAllZones(mesh);
    return quadPictures(mesh);
  }
  std::multiset<std::string> meshOf(const std::vector<CubeZone>& zones) {
    MeshCollector mesh;
    return meshOf(zones, mesh);
  }
  std::string label(unsigned int texture) const {
    std::string path = textures.pathOf(texture);
    bool shadowed = path.compare(0, 23, "cube_shadowed_textures/") == 0;
    path = path.substr(path.find('/') + 1);
    return path.substr(0, path.size() - 4) + (shadowed ? " shadowed" : "");
  }
  std::multiset<std::string> quadPictures(const MeshCollector& mesh) const {
    std::multiset<std::string> pictures;
    for (unsigned int texture : mesh.buildOrder())
      for (size_t i = 0; i < mesh.find(texture)->verticesQuadVect.size() / 4; ++i) pictures.insert(label(texture));
    return pictures;
  }
  // The geometry drawn with a picture, which must be there.
  const TextureGeometry& drawnWith(const MeshCollector& mesh, const std::string& picture) const {
    for (unsigned int texture : mesh.buildOrder())
      if (label(texture) == picture) return *mesh.find(texture);
    static const TextureGeometry none;
    ADD_FAILURE() << "nothing drawn with " << picture;
    return none;
  }
  const std::string overlay = "black_semi_transparent";

  CubeTextureTable textures{types, nullptr};
};

typedef std::multiset<std::string> Pictures;

TEST_F(RegionMeshBuilderTest, FacesBetweenTwoCollidableZonesAreHidden) {
  // Side by side along x: each adds five quads, the left one without its
  // right face, the right one without its left face.
  EXPECT_EQ((Pictures{"t0", "t0", "b0", "b0", "f0", "f0", "k0", "k0", "l0", "r0"}),
            meshOf({unitZone(0, 0, 0), unitZone(1, 0, 0)}));
}

TEST_F(RegionMeshBuilderTest, ANonCollidableNeighbourHidesNothingButLosesItsTouchingFace) {
  EXPECT_EQ((Pictures{"t0", "b0", "f0", "k0", "l0", "r0", "t1", "f1", "k1", "l1", "r1"}),
            meshOf({unitZone(0, 0, 0), unitZone(0, 1, 0, 1)}));  // the second on top
}

TEST_F(RegionMeshBuilderTest, AFaceNotCoveredAtAllFourProbesIsKept) {
  // The large zone (x 0..2) keeps its right face; the small one (x 2..3) loses its left face.
  EXPECT_EQ((Pictures{"t0", "t0", "b0", "b0", "f0", "f0", "k0", "k0", "l0", "r0", "r0"}),
            meshOf({CubeZone(0, Float3(1.f, 1.f, 1.f), Float3(2.f, 2.f, 2.f)), unitZone(2, 0, 0)}));
}

TEST_F(RegionMeshBuilderTest, AZoneIsNeverHiddenByItselfButByAnIdenticalCopy) {
  // So tall that the probes of its top and bottom faces fall inside itself.
  CubeZone tower(0, Float3(0.5f, 0.f, 0.5f), Float3(1.f, 20000.f, 1.f));
  EXPECT_EQ((Pictures{"t0", "b0", "f0", "k0", "l0", "r0"}), meshOf({tower}));
  EXPECT_EQ((Pictures{"f0", "f0", "k0", "k0", "l0", "l0", "r0", "r0"}), meshOf({tower, tower}));
}

// The probes reach 0.5 world units whatever the cube size: cubes of a
// quarter unit side by side keep their touching faces, as the probes pass
// beyond the neighbour; a neighbour a whole unit wide still hides them.
TEST_F(RegionMeshBuilderTest, ProbesAreInWorldUnits) {
  auto quarter = [](float x) { return CubeZone(0, Float3(x + 0.125f, 0.125f, 0.125f), Float3(0.25f, 0.25f, 0.25f)); };
  MeshCollector small;
  EXPECT_EQ(12u, meshOf({quarter(0.f), quarter(0.25f)}, small, 0.25f).size());
  MeshCollector large;
  CubeZone wide(addType(1, 1, 1, true), Float3(0.75f, 0.125f, 0.125f), Float3(1.f, 0.25f, 1.f));  // x 0.25..1.25
  EXPECT_EQ(0u, meshOf({quarter(0.f), wide}, large, 0.25f).count("r0")) << "the small cube's right face is hidden";
  // Cubes of 4 units: the probe stays inside a neighbour 4 units wide.
  MeshCollector big;
  EXPECT_EQ(10u, meshOf({CubeZone(0, Float3(2.f, 2.f, 2.f), Float3(4.f, 4.f, 4.f)),
                         CubeZone(0, Float3(6.f, 2.f, 2.f), Float3(4.f, 4.f, 4.f))}, big, 4.f).size());
}

TEST_F(RegionMeshBuilderTest, CornersAndTextureCoordinatesOfTheTopFace) {
  int perCube = addType(1, 1, 1, true);
  // A 4 x 1 x 2 zone of unit cubes with its low corner at the origin.
  MeshCollector mesh;
  meshOf({CubeZone(perCube, Float3(2.f, 0.5f, 1.f), Float3(4.f, 1.f, 2.f))}, mesh);
  const TextureGeometry& top = drawnWith(mesh, "t2");
  EXPECT_EQ((std::vector<Float3>{Float3(0.f, 1.f, 0.f), Float3(0.f, 1.f, 2.f), Float3(4.f, 1.f, 2.f),
                                 Float3(4.f, 1.f, 0.f)}),
            top.verticesQuadVect);
  // The table's (0, 2), (0, 0), (4, 0), (4, 2) with t flipped to 1 - t.
  EXPECT_EQ((std::vector<Float2>{Float2(0.f, -1.f), Float2(0.f, 1.f), Float2(4.f, 1.f), Float2(4.f, -1.f)}),
            top.texCoordQuadVect);
  // The right face repeats the texture along z and y.
  EXPECT_EQ((std::vector<Float2>{Float2(2.f, 1.f), Float2(2.f, 0.f), Float2(0.f, 0.f), Float2(0.f, 1.f)}),
            drawnWith(mesh, "r2").texCoordQuadVect);
}

TEST_F(RegionMeshBuilderTest, StretchedAndDividedTexturesSpanAHundredthOfTheImage) {
  int stretched = addType(0, 0, 1, true);
  MeshCollector mesh;
  meshOf({CubeZone(stretched, Float3(0.f, 0.f, 0.f), Float3(3.f, 5.f, 7.f))}, mesh, 1.f, false);
  ASSERT_EQ(6u, mesh.buildOrder().size());
  for (unsigned int texture : mesh.buildOrder()) {
    std::set<float> s, t;
    for (const Float2& coord : mesh.find(texture)->texCoordQuadVect) {
      s.insert(coord.x());
      t.insert(coord.y());
    }
    EXPECT_EQ((std::set<float>{0.f, 0.04f}), s) << label(texture);
    EXPECT_EQ((std::set<float>{1.f - 0.04f, 1.f}), t) << label(texture);
  }
}

TEST_F(RegionMeshBuilderTest, RandomOffsetsShiftFacePairsByTheNextSixRandomNumbers) {
  int shifted = addType(1, 1, 0, true);
  CubeZone zone(shifted, Float3(0.f, 0.f, 0.f), Float3(2.f, 3.f, 4.f));  // scale (2, 3, 4)
  std::srand(1234);
  float r[6];
  for (float& value : r) value = static_cast<float>(std::rand() % 32768);  // 0 to 32767 on every C library
  std::srand(1234);
  MeshCollector mesh;
  meshOf({zone}, mesh);
  // Offsets (s, t) per face pair: top/bottom (r2 x sx, r1 x sz), front/back
  // (r4 x sx, r3 x sy), left/right (r6 x sz, r5 x sy), with t then flipped;
  // each at most one repeat of the texture.
  const float offsets[3][2] = {{r[1] * 2.f / 32767.f, r[0] * 4.f / 32767.f},
                               {r[3] * 2.f / 32767.f, r[2] * 3.f / 32767.f},
                               {r[5] * 4.f / 32767.f, r[4] * 3.f / 32767.f}};
  // Base coordinates (s, t) of corner 1 of each face, from the face table.
  const float base[6][2] = {{0.f, 0.f}, {2.f, 0.f}, {2.f, 0.f}, {0.f, 3.f}, {4.f, 0.f}, {4.f, 3.f}};
  const char* const faces[6] = {"t2", "b2", "f2", "k2", "l2", "r2"};
  for (int face = 0; face < 6; ++face) {
    const Float2& coord = drawnWith(mesh, faces[face]).texCoordQuadVect.at(1);
    const float* offset = offsets[face / 2];
    SCOPED_TRACE(faces[face]);
    EXPECT_NEAR(base[face][0] + offset[0], coord.x(), 1e-4f);
    EXPECT_NEAR(1.f - (base[face][1] + offset[1]), coord.y(), 1e-4f);
  }
}

TEST_F(RegionMeshBuilderTest, FullyShadowedFacesTakeTheShadowedTexture) {
  // Shadow face order -x, +x, -y, +y, -z, +z against the cube faces.
  const char* const cubeFaceOfShadowFace[6] = {"l0", "r0", "b0", "t0", "k0", "f0"};
  for (int shadowFace = 0; shadowFace < 6; ++shadowFace) {
    CubeZone zone = unitZone(0, 0, 0);
    zone.faceFullyShadowed[shadowFace] = true;  // with no shadow triangles at all
    Pictures expected = {"t0", "b0", "f0", "k0", "l0", "r0"};
    expected.erase(cubeFaceOfShadowFace[shadowFace]);
    expected.insert(cubeFaceOfShadowFace[shadowFace] + std::string(" shadowed"));
    EXPECT_EQ(expected, meshOf({zone})) << "shadow face " << shadowFace;
  }
}

TEST_F(RegionMeshBuilderTest, ShadowTrianglesAreLiftedOffTheirFaceAndDrawnLast) {
  CubeZone zone = unitZone(4, 4, 4);  // centre (4.5, 4.5, 4.5)
  zone.setShadowTriangles(SHADOW_FACE_TOP,
                          {Float3(-0.5f, 0.5f, -0.5f), Float3(0.5f, 0.5f, -0.5f), Float3(-0.5f, 0.5f, 0.5f)});
  zone.setShadowTriangles(SHADOW_FACE_LEFT, {Float3(-0.5f, 0.f, 0.f), Float3(-0.5f, 0.5f, 0.f),
                                             Float3(-0.5f, 0.f, 0.5f), Float3(-0.5f, 0.f, 0.f),
                                             Float3(-0.5f, -0.5f, 0.f), Float3(-0.5f, 0.f, -0.5f)});
  MeshCollector mesh;
  meshOf({zone}, mesh);
  const TextureGeometry& shadow = drawnWith(mesh, overlay);
  EXPECT_TRUE(shadow.transparent);
  EXPECT_TRUE(shadow.verticesQuadVect.empty());
  ASSERT_EQ(9u, shadow.verticesTriVect.size());
  // Left face first (shadow face order), 0.1 out along -x.
  EXPECT_EQ(Float3(3.9f, 4.5f, 4.5f), shadow.verticesTriVect[0]);
  EXPECT_EQ(Float3(3.9f, 4.f, 4.5f), shadow.verticesTriVect[4]);
  // Then the top face, 0.1 up.
  EXPECT_EQ(Float3(4.f, 5.1f, 4.f), shadow.verticesTriVect[6]);
  EXPECT_EQ(Float3(5.f, 5.1f, 4.f), shadow.verticesTriVect[7]);
  for (size_t i = 0; i < 9; i += 3)
    EXPECT_EQ((std::vector<Float2>{Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(0.f, 1.f)}),
              std::vector<Float2>(shadow.texCoordTriVect.begin() + i, shadow.texCoordTriVect.begin() + i + 3));
  EXPECT_EQ(overlay, label(mesh.buildOrder().back()));

  // Without triangles the overlay texture is still marked.
  MeshCollector plain;
  meshOf({unitZone(0, 0, 0)}, plain);
  EXPECT_TRUE(drawnWith(plain, overlay).transparent);
  EXPECT_TRUE(drawnWith(plain, overlay).verticesTriVect.empty());
}

TEST_F(RegionMeshBuilderTest, WithoutShadowsNoTriangleIsAdded) {
  CubeZone zone = unitZone(0, 0, 0);
  zone.setShadowTriangles(SHADOW_FACE_TOP, {Float3(), Float3(), Float3()});
  MeshCollector mesh;
  meshOf({zone}, mesh, 1.f, false);
  EXPECT_EQ(nullptr, mesh.find(textures.shadowTexture()));
  for (unsigned int texture : mesh.buildOrder()) {
    EXPECT_TRUE(mesh.find(texture)->verticesTriVect.empty());
    EXPECT_FALSE(mesh.find(texture)->transparent);
  }
}

TEST_F(RegionMeshBuilderTest, MeshingMarksTheTypeUsedAndZonesOfARemovedTypeAddAndHideNothing) {
  int last = addType(1, 1, 1, true);
  std::vector<CubeZone> zones = {unitZone(0, 0, 0), unitZone(1, 0, 0, last)};
  textures.loadTexturesFor(zones);
  types.markAllUnused();
  printed([&] { types.removeLastCubeType(); });
  MeshCollector mesh;
  RegionMeshBuilder(zones, types, textures, 1.f, true).addAllZones(mesh);
  EXPECT_EQ((Pictures{"t0", "b0", "f0", "k0", "l0", "r0"}), quadPictures(mesh));
  EXPECT_TRUE(types[0].used);
  EXPECT_FALSE(types[1].used);
}

TEST_F(RegionMeshBuilderTest, BuildingBeforeTheTexturesAreLoadedEndsWithTheReport) {
  ChildResult result = runInChild([&] {
    std::vector<CubeZone> zones = {unitZone(0, 0, 0)};
    MeshCollector mesh;
    RegionMeshBuilder(zones, types, textures, 1.f, true).addAllZones(mesh);
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("the textures of cube type 0 are not loaded")) << result.err;
}

}  // namespace

namespace {

// The hiding test taken literally: every other zone of the region, in list
// order, against the four probes of the face.
bool hiddenByAnyZone(const CubeZone& zone, int face, const std::vector<CubeZone>& zones, CubeTypeManager& types) {
  static const float normals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
  static const float signs[6][4][3] = {
      {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
      {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}};
  Float3 half = zone.size * 0.5f;
  Float3 n(normals[face][0] * 0.5f, normals[face][1] * 0.5f, normals[face][2] * 0.5f);
  for (const CubeZone& other : zones) {
    if (&other == &zone) continue;
    bool all = true;
    for (int c = 0; c < 4 && all; ++c) {
      Float3 p = Float3(signs[face][c][0] * half.x(), signs[face][c][1] * half.y(), signs[face][c][2] * half.z()) +
                 zone.position;
      all = other.containsPoint(zone.position + (p + n - zone.position) * 0.9999f, types);
    }
    if (all) return true;
  }
  return false;
}

TEST_F(RegionMeshBuilderTest, TheGridHidesExactlyTheFacesTheLiteralTestHides) {
  const char* const faceLetters = "tbfklr";
  std::srand(99);
  auto random = [](int n) { return std::rand() % n; };
  for (int round = 0; round < 40; ++round) {
    // Overlapping boxes on a half-cube lattice, some not collidable, some
    // flat, one now and then much larger than the rest.
    std::vector<CubeZone> zones;
    int count = 1 + random(60);
    for (int i = 0; i < count; ++i) {
      Float3 size(random(4) * 0.5f + 0.5f * (random(5) != 0), 1.f + random(3), 1.f + random(4) * 0.5f);
      if (random(20) == 0) size = size * 8.f;
      zones.emplace_back(random(5) == 0 ? 1 : 0, Float3(random(24) * 0.5f, random(16) * 0.5f, random(24) * 0.5f),
                         size);
      if (random(10) == 0) zones.push_back(zones.back());  // an identical twin
    }
    textures.loadTexturesFor(zones);
    RegionMeshBuilder builder(zones, types, textures, 1.f, false);
    for (const CubeZone& zone : zones) {
      Pictures expected;
      for (int face = 0; face < 6; ++face)
        if (!hiddenByAnyZone(zone, face, zones, types))
          expected.insert(std::string(1, faceLetters[face]) + std::to_string(zone.id));
      MeshCollector one;
      builder.addZone(zone, one);
      ASSERT_EQ(expected, quadPictures(one)) << "round " << round << ", zone at " << zone.position;
    }
  }
}

TEST_F(RegionMeshBuilderTest, TinyAndHugeZonesStillMesh) {
  // Sizes so small that the grid's cells would have no size, and so large
  // that its extent is infinite.
  MeshCollector tiny;
  EXPECT_FALSE(meshOf({CubeZone(0, Float3(0.f, 0.f, 0.f), Float3(1e-44f, 1e-44f, 1e-44f)),
                       CubeZone(0, Float3(1e-45f, 0.f, 0.f), Float3(1e-44f, 1e-44f, 1e-44f))},
                      tiny).empty());
  MeshCollector huge;
  EXPECT_FALSE(meshOf({CubeZone(0, Float3(-3e38f, 0.f, 0.f), Float3(3e38f, 1.f, 1.f)),
                       CubeZone(0, Float3(3e38f, 0.f, 0.f), Float3(3e38f, 1.f, 1.f)), unitZone(0, 0, 0)},
                      huge).empty());
}

}  // namespace
