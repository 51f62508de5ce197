/*
 * Checks how VBO::build turns a MeshCollector's per-texture quads and triangles into buffer
 * records, read back as texture id, kind and vertex count, and how the static helpers decide
 * whether vertex buffer objects can be used. Cases that must end with a fatal report run in a
 * child through runInChild. initExtension also runs in a fresh child for each case, so its
 * vboSupported flag and the list of entry points the lookup was asked for start over each time.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "support/VBO.h"
#include "tests/common/ChildProcess.h"

namespace {

// One unit square and its texture coordinates serve every face added below, quad or triangle.
const Float3 quad[4] = {Float3(0.f, 0.f, 0.f), Float3(1.f, 0.f, 0.f), Float3(1.f, 1.f, 0.f), Float3(0.f, 1.f, 0.f)};
const Float2 quadCoords[4] = {Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(1.f, 1.f), Float2(0.f, 1.f)};

TEST(VBO, BuildMakesOneBufferPerTextureAndKindInTheMeshsOrder) {
  MeshCollector mesh;
  for (unsigned int texture : {7u, 5u, 3u}) mesh.addQuad(texture, quad, quadCoords);
  mesh.geometry(7).transparent = true;
  mesh.geometry(1).transparent = true;  // transparent and empty: no buffer
  VBO vbo;
  std::pair<int, int> built = vbo.build(mesh);
  // Three quads give 3 buffers and 12 vertices; the records come out ordered by texture 3, 5, 7
  // though added as 7, 5, 3.
  EXPECT_EQ(3, built.first);
  EXPECT_EQ(12, built.second);
  EXPECT_EQ(12, vbo.vertexCount);
  ASSERT_EQ(3u, vbo.buffers.size());
  EXPECT_EQ(3u, vbo.buffers[0]->textureId);
  EXPECT_EQ(5u, vbo.buffers[1]->textureId);
  EXPECT_EQ(7u, vbo.buffers[2]->textureId);
}

TEST(VBO, QuadsAndTrianglesOfATextureMakeOneBufferEachQuadsFirst) {
  MeshCollector mesh;
  mesh.addTriangle(2, quad, quadCoords);
  mesh.addTriangle(6, quad, quadCoords);
  mesh.addQuad(6, quad, quadCoords);
  VBO vbo;
  std::pair<int, int> built = vbo.build(mesh);
  // Texture 2 gives one triangle buffer; texture 6 gives a quad buffer, then a triangle buffer: 3
  // buffers and 10 vertices.
  EXPECT_EQ(3, built.first);
  EXPECT_EQ(3 + 3 + 4, built.second);
  EXPECT_FALSE(vbo.buffers[0]->isQuads);
  EXPECT_EQ(3, vbo.buffers[0]->vertexCount);
  EXPECT_TRUE(vbo.buffers[1]->isQuads);
  EXPECT_EQ(4, vbo.buffers[1]->vertexCount);
  EXPECT_FALSE(vbo.buffers[2]->isQuads);
  EXPECT_EQ(6u, vbo.buffers[2]->textureId);
}

TEST(VBO, TheMeshsKeysBecomeTheTexturesTheCallerNames) {
  MeshCollector mesh;
  mesh.addQuad(1, quad, quadCoords);
  mesh.addQuad(0, quad, quadCoords);
  mesh.geometry(0).transparent = true;
  VBO vbo;
  vbo.build(mesh, [](unsigned int key) { return 40 - key; });
  ASSERT_EQ(2u, vbo.buffers.size());
  EXPECT_EQ(39u, vbo.buffers[0]->textureId);  // key 1, opaque
  EXPECT_EQ(40u, vbo.buffers[1]->textureId);  // key 0, transparent: last whatever its name
}

TEST(VBO, AnEmptyMeshBuildsToNothing) {
  VBO vbo;
  // No geometry: zero buffers and zero vertices.
  EXPECT_EQ(std::make_pair(0, 0), vbo.build(MeshCollector()));
  EXPECT_TRUE(vbo.buffers.empty());
}

TEST(VBO, MismatchedCoordinatesEndWithTheReport) {
  ChildResult result = runInChild([] {
    MeshCollector mesh;
    mesh.addQuad(1, quad, quadCoords);
    // Dropping one texture coordinate leaves 4 vertices against 3 coordinates, which build must
    // end with the report.
    mesh.geometry(1).texCoordQuadVect.pop_back();
    VBO vbo;
    vbo.build(mesh);
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("Condition: verticesQuadVect.size() == texCoordQuadVect.size()"));
}

TEST(VBO, DrawingANullRecordEndsWithTheReport) {
  ChildResult result = runInChild([] {
    VBO vbo;
    // An element built with no argument is a null record.
    vbo.buffers.emplace_back();
    vbo.draw();
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("Condition: (*it) != NULL")) << result.err;
}

TEST(VBOExtension, OnlyAWholeBlankSeparatedWordCounts) {
  const char* const name = "GL_ARB_vertex_buffer_object";
  struct Case {
    const char* extensions;
    bool listed;
  } cases[] = {
      {"GL_ARB_vertex_buffer_object", true},
      {"GL_ARB_vertex_buffer_object GL_EXT_texture", true},
      {"GL_EXT_texture GL_ARB_vertex_buffer_object", true},
      {"GL_EXT_a GL_ARB_vertex_buffer_object GL_EXT_b", true},
      {"GL_EXT_a  GL_ARB_vertex_buffer_object ", true},
      {"GL_ARB_vertex_buffer_object_rgb32", false},                             // only starts with the name
      {"XGL_ARB_vertex_buffer_object", false},                                  // only ends with it
      {"GL_EXT_a_GL_ARB_vertex_buffer_object GL_EXT_b", false},
      {"GL_ARB_vertex_buffer_object_rgb32 GL_ARB_vertex_buffer_object", true},  // found after a false match
      {"GL_ARB_vertex_buffer_objectGL_ARB_vertex_buffer_object", false},
      {"GL_ARB_vertex_buffer_objec", false},
      {"", false},
      {nullptr, false},
  };
  // A null string counts as not listed instead of ending the program.
  for (const Case& c : cases)
    EXPECT_EQ(c.listed, VBO::isExtensionListed(c.extensions, name)) << (c.extensions ? c.extensions : "(null)");
}

TEST(VBOExtension, ANameWithABlankOrNoNameIsNeverListed) {
  // The name must be a single non-empty word: a string equal to a name with a blank still fails.
  EXPECT_FALSE(VBO::isExtensionListed("GL_ARB_vertex buffer", "GL_ARB_vertex buffer"));
  EXPECT_FALSE(VBO::isExtensionListed("GL_a GL_b", "GL_a GL_b"));
  EXPECT_FALSE(VBO::isExtensionListed("GL_a GL_b", ""));
}

// A stand-in for the driver's entry-point lookup: answers every name but
// `missingName`, and notes each name it was asked.
const char* missingName = nullptr;
std::vector<std::string> namesAsked;
// Its address stands for every entry point found, and it is never called.
void fakeEntryPoint() {}
void* fakeLookup(const char* name) {
  // Names pile up across calls; each case runs in its own child, so the list starts empty.
  namesAsked.push_back(name);
  if (missingName != nullptr && std::string(name) == missingName) return nullptr;
  return reinterpret_cast<void*>(&fakeEntryPoint);
}

TEST(VBOExtension, SupportNeedsTheExtensionAndAllFourEntryPoints) {
  // Lookups stop at the first missing entry point: without glBufferDataARB, glDeleteBuffersARB is
  // never asked for, and a failed extension check asks for none.
  const std::string errorLine = "!!! ERROR !!! vertex buffer objects are not supported, nothing will be displayed.\n";
  const std::string allFour = " glGenBuffersARB glBindBufferARB glBufferDataARB glDeleteBuffersARB";
  struct Case {
    const char* extensions;
    const char* missing;
    bool supported;
    std::string asked;
  } cases[] = {
      {"GL_EXT_a GL_ARB_vertex_buffer_object GL_EXT_b", nullptr, true, allFour},
      {"GL_EXT_a GL_ARB_vertex_buffer_object_rgb32", nullptr, false, ""},
      {nullptr, nullptr, false, ""},  // no context: no extension string
      {"GL_ARB_vertex_buffer_object", "glBufferDataARB", false, " glGenBuffersARB glBindBufferARB glBufferDataARB"},
      {"GL_ARB_vertex_buffer_object", "glDeleteBuffersARB", false, allFour},
  };
  for (const Case& c : cases) {
    ChildResult result = runInChild([&c] {
      missingName = c.missing;
      VBO::initExtension(c.extensions, fakeLookup);
      std::cout << "supported " << VBO::vboSupported << " asked";
      for (const std::string& name : namesAsked) std::cout << " " << name;
    });
    std::string what = std::string(c.extensions ? c.extensions : "(null)") + ", missing " + (c.missing ? c.missing : "none");
    ASSERT_EQ(0, result.exitCode) << describe(result);
    // When support is off the error line comes before the child's own output.
    std::string expected = (c.supported ? "" : errorLine) + "supported " + (c.supported ? "1" : "0") + " asked" + c.asked;
    EXPECT_EQ(expected, result.out) << what;
  }
}

}  // namespace
