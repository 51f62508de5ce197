/*
 * Checks MeshCollector, which keeps one TextureGeometry per texture number, holding separate
 * vertex and texture-coordinate lists for quads and for triangles. addQuad, addTriangle, reserve
 * and geometry create an entry on first use, while find only looks one up. vertexCount adds up
 * vertices over every texture. buildOrder lists the opaque textures in ascending order, then the
 * transparent ones, including transparent entries that hold no geometry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/MeshCollector.h"

namespace {

// The same four corners also serve the triangle calls, which take only the first three.
const Float3 quad[4] = {Float3(0.f, 0.f, 0.f), Float3(1.f, 0.f, 0.f), Float3(1.f, 1.f, 0.f), Float3(0.f, 1.f, 0.f)};
const Float2 quadCoords[4] = {Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(1.f, 1.f), Float2(0.f, 1.f)};

TEST(MeshCollector, AddingFillsTheTexturesListsInOrder) {
  MeshCollector mesh;
  // Only the first corner differs, so index 4 shows that the second quad was appended after the
  // first.
  Float3 second[4] = {quad[0] + Float3(0.f, 0.f, 5.f), quad[1], quad[2], quad[3]};
  mesh.addQuad(4, quad, quadCoords);
  mesh.addTriangle(0, quad, quadCoords);
  mesh.addQuad(4, second, quadCoords);
  mesh.addTriangle(4, quad, quadCoords);
  const TextureGeometry& geometry = mesh.geometry(4);
  ASSERT_EQ(8u, geometry.verticesQuadVect.size());
  EXPECT_EQ(quad[0], geometry.verticesQuadVect[0]);
  EXPECT_EQ(second[0], geometry.verticesQuadVect[4]);
  // Index 6 is the third corner of the second quad (4 + 2).
  EXPECT_EQ(quadCoords[2], geometry.texCoordQuadVect[6]);
  ASSERT_EQ(3u, geometry.verticesTriVect.size());
  EXPECT_EQ(quad[2], geometry.verticesTriVect[2]);
  EXPECT_EQ(quadCoords[1], geometry.texCoordTriVect[1]);
  EXPECT_FALSE(geometry.transparent);
  ASSERT_NE(nullptr, mesh.find(0));
  EXPECT_EQ(3u, mesh.find(0)->verticesTriVect.size());
  EXPECT_TRUE(mesh.find(0)->verticesQuadVect.empty());
  // Texture 4 holds 8 quad and 3 triangle vertices, and texture 0 holds 3 triangle vertices: 14 in
  // all.
  EXPECT_EQ(8u + 3u + 3u, mesh.vertexCount());
}

TEST(MeshCollector, ATextureNeverNamedIsNotThereAndNamingOneCreatesItEmpty) {
  MeshCollector mesh;
  EXPECT_TRUE(mesh.empty());
  EXPECT_EQ(nullptr, mesh.find(3));
  mesh.addQuad(7, quad, quadCoords);
  // Looking up a key below or above the existing ones creates no entry.
  EXPECT_EQ(nullptr, mesh.find(3)) << "below a named key";
  EXPECT_EQ(nullptr, mesh.find(700)) << "beyond every named key";
  mesh.geometry(3).transparent = true;
  ASSERT_NE(nullptr, mesh.find(3));
  EXPECT_TRUE(mesh.find(3)->verticesQuadVect.empty());
  // The empty entry for texture 3 adds nothing; the 4 vertices all come from texture 7.
  EXPECT_EQ(4u, mesh.vertexCount());
}

TEST(MeshCollector, BuildOrderTakesOpaqueTexturesAscendingThenTransparentOnes) {
  MeshCollector mesh;
  for (unsigned int texture : {7u, 5u, 9u, 3u}) mesh.addQuad(texture, quad, quadCoords);
  mesh.geometry(9).transparent = true;
  mesh.geometry(7).transparent = true;
  // Texture 1 holds no geometry, yet it is listed first among the transparent entries, before 7
  // and 9.
  mesh.geometry(1).transparent = true;  // named, empty and transparent
  EXPECT_EQ((std::vector<unsigned int>{3, 5, 1, 7, 9}), mesh.buildOrder());
}

TEST(MeshCollector, RoomMadeBeforehandTakesTheVerticesWithoutMovingThem) {
  MeshCollector mesh;
  // Room for 8 quad vertices and 3 triangle vertices, exactly what the two quads and the one
  // triangle below use.
  mesh.reserve(2, 8, 3);
  ASSERT_NE(nullptr, mesh.find(2)) << "reserving names the texture";
  const Float3* quads = mesh.find(2)->verticesQuadVect.data();
  const Float2* triangles = mesh.find(2)->texCoordTriVect.data();
  mesh.addQuad(2, quad, quadCoords);
  mesh.addQuad(2, quad, quadCoords);
  mesh.addTriangle(2, quad, quadCoords);
  // Unchanged data pointers show that the lists did not reallocate while they were filled.
  EXPECT_EQ(quads, mesh.find(2)->verticesQuadVect.data());
  EXPECT_EQ(triangles, mesh.find(2)->texCoordTriVect.data());
  EXPECT_EQ(11u, mesh.vertexCount());
}

}  // namespace
