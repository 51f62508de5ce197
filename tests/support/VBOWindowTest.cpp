/*
 * Checks VBO against a live GL window: a MeshCollector gathers textured quads and triangles,
 * VBO::build turns them into records that each hold a position buffer and a texture-coordinate
 * buffer, and draw renders them, which the tests confirm by reading pixels back. Each test starts
 * from a reset window with an 800 by 600 flat view and an emptied GL error queue, and TearDown
 * deletes the textures the test made. VBO::vboSupported is static state shared by every test. The
 * one test that changes it through initExtension puts the driver's own answer back from a
 * destructor.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/GLManager.h"
#include "support/VBO.h"
#include "tests/common/TestWindow.h"

namespace {

// Channels run from 0 to 255 with alpha last; halfWhite is the only colour that is not opaque, so
// only pieces textured with it blend with what lies beneath.
const Color black(0, 0, 0, 255), red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255),
    white(255, 255, 255, 255);
// Under source-alpha blending, 128 over black gives 255 × 128 / 255 = 128 per channel, which is
// the grey expected at (620, 160).
const Color halfWhite(255, 255, 255, 128);

// Alpha is left out because expectColourAt compares only the three colour channels.
std::string rgb(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The colour at (x, y) of a view with its origin at the bottom left, one unit a pixel.
void expectColourAt(int x, int y, const Color& expected, const std::string& what) {
  // The view puts y = 0 at the bottom of the 600 rows while readPixel is given 599 - y, so y = 130
  // is read at row 469.
  Color actual = readPixel(x, 599 - y);
  // A tolerance of 3 per channel absorbs rounding from blending and tinting, for instance 127
  // against an expected 128; alpha is never compared.
  bool near = std::abs(actual.r - expected.r) <= 3 && std::abs(actual.g - expected.g) <= 3 &&
              std::abs(actual.b - expected.b) <= 3;
  EXPECT_TRUE(near) << what << " at (" << x << ", " << y << "): expected " << rgb(expected) << ", got "
                    << rgb(actual);
}

// Buffer names still known to the driver.
int liveBuffers(const std::vector<unsigned int>& ids) {
  int live = 0;
  // glIsBuffer answers false for a name that has been deleted, so the count drops once a VBO
  // releases its buffers.
  for (unsigned int id : ids) live += glIsBuffer(id) ? 1 : 0;
  return live;
}

// Each record gives two names, positions and then coordinates, so a VBO with three records yields
// six; a name is 0 where build made no buffer.
std::vector<unsigned int> bufferNames(const VBO& vbo) {
  std::vector<unsigned int> ids;
  for (const auto& buffer : vbo.buffers) {
    ids.push_back(buffer->vertexBufferId);
    ids.push_back(buffer->texCoordBufferId);
  }
  return ids;
}

// A view where one unit is one pixel, origin at the bottom left, drawn over
// black, textured, without depth test, blending as the window sets it.
class VertexBuffers : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    beginFlatPicture(0, 800, 0, 600, -1, 1);
    // glGetError hands back one pending flag per call, so it is read until clear; a flag left over
    // from window setup would otherwise fail the first expectNoGLError.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    // Only textures made through texture() are deleted here; bare numbers such as 4 or 9 used in
    // other tests are never created as GL textures.
    for (unsigned int texture : textures) glDeleteTextures(1, &texture);
    endFlatPicture();
  }
  // Records the name so that TearDown can delete it.
  unsigned int texture(int width, int height, const std::vector<Color>& texels) {
    textures.push_back(makeTexture(width, height, texels));
    return textures.back();
  }
  // Counter-clockwise on screen: front faces.
  static void addRect(MeshCollector& vbo, unsigned int textureId, float x0, float y0, float x1, float y1) {
    // Corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1), with coordinate (0, 0) at the bottom
    // left, so texel row t = 0 shows along the bottom edge: red left, green right.
    const Float3 corners[4] = {Float3(x0, y0, 0.f), Float3(x1, y0, 0.f), Float3(x1, y1, 0.f), Float3(x0, y1, 0.f)};
    const Float2 coords[4] = {Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(1.f, 1.f), Float2(0.f, 1.f)};
    vbo.addQuad(textureId, corners, coords);
  }
  // The right angle at (x, y), the legs `size` long along +x and +y.
  static void addCornerTriangle(MeshCollector& vbo, unsigned int textureId, float x, float y, float size) {
    // Moving along +x raises s and moving along +y raises t, so the +x corner samples texel (1, 0)
    // and the +y corner texel (0, 1).
    const Float3 corners[3] = {Float3(x, y, 0.f), Float3(x + size, y, 0.f), Float3(x, y + size, 0.f)};
    const Float2 coords[3] = {Float2(0.f, 0.f), Float2(1.f, 0.f), Float2(0.f, 1.f)};
    vbo.addTriangle(textureId, corners, coords);
  }
  static void expectNoGLError() {
    GLenum error = glGetError();
    EXPECT_EQ(GLenum(GL_NO_ERROR), error) << "GL error " << error;
  }
  std::vector<unsigned int> textures;
};

TEST_F(VertexBuffers, WindowCreationFindsTheBufferFunctions) {
  EXPECT_TRUE(VBO::vboSupported);
}

TEST_F(VertexBuffers, EachPieceIsDrawnWhereItBelongsWithItsTextureTransparentLast) {
  ASSERT_TRUE(VBO::vboSupported);
  // Made first, so its name is the lower one: only the transparent flag can put it last.
  unsigned int overlay = texture(1, 1, {halfWhite});
  unsigned int quadrants = texture(2, 2, {red, green, blue, white});  // first row at t = 0
  // If the names came the other way, ordering by texture alone would also draw the overlay last,
  // and the test would prove nothing about transparency.
  ASSERT_LT(overlay, quadrants);

  MeshCollector mesh;
  addRect(mesh, quadrants, 100, 100, 300, 300);
  addCornerTriangle(mesh, quadrants, 400, 100, 200);
  addRect(mesh, overlay, 120, 120, 180, 280);       // over the red and blue quadrants
  addCornerTriangle(mesh, overlay, 450, 150, 200);  // partly over the triangle, partly over nothing
  // The flag is set after both overlay pieces are collected, and it covers the quad and the
  // triangle alike.
  mesh.geometry(overlay).transparent = true;
  VBO vbo;
  // The pair gives four records, one per texture and shape as in the other tests, and 4 + 3 + 4 +
  // 3 = 14 vertices.
  EXPECT_EQ(std::make_pair(4, 14), vbo.build(mesh));
  vbo.draw();
  expectNoGLError();

  // Sample points keep clear of the edges and of the diagonals that split the quads.
  expectColourAt(190, 130, red, "quad, texel (0, 0)");
  // (270, 140) lies right of x = 200 and below y = 200, so it samples the second texel of the
  // first row, which is green.
  expectColourAt(270, 140, green, "quad, texel (1, 0)");
  expectColourAt(190, 260, blue, "quad, texel (0, 1)");
  expectColourAt(280, 250, white, "quad, texel (1, 1)");
  // (420, 115) lies 20 and 15 from the triangle's right angle at (400, 100), near coordinate (0,
  // 0); points lie inside while their two offsets sum to less than 200.
  expectColourAt(420, 115, red, "triangle near its right angle");
  expectColourAt(570, 110, green, "triangle near its +x corner");
  expectColourAt(410, 270, blue, "triangle near its +y corner");
  // Offsets (160, 180) sum to 340, which is beyond 200, so nothing is drawn there.
  expectColourAt(560, 280, black, "beyond the triangle's long side");
  expectColourAt(350, 200, black, "between the pieces");
  // Half white over red keeps red at 255 and lifts green and blue to about 255 × 128 / 255 = 128.
  expectColourAt(170, 135, Color(255, 128, 128, 255), "transparent quad over red");
  expectColourAt(125, 250, Color(128, 128, 255, 255), "transparent quad over blue");
  // (460, 175) is offset (10, 25) in the overlay triangle and (60, 75) in the base triangle, which
  // falls in its red part.
  expectColourAt(460, 175, Color(255, 128, 128, 255), "transparent triangle over the red triangle");
  // The offset (170, 10) is inside the overlay, but the base triangle's offset (220, 60) sums past
  // 200, so only black lies beneath.
  expectColourAt(620, 160, Color(128, 128, 128, 255), "transparent triangle over nothing");
}

TEST_F(VertexBuffers, DrawingLeavesTheCallersStateAndNoBufferBound) {
  unsigned int plain = texture(1, 1, {white});
  MeshCollector mesh;
  addRect(mesh, plain, 10, 10, 20, 20);
  VBO vbo;
  vbo.build(mesh);
  // The draw must keep the current colour: with a white texture the pixel becomes 255, then 0.5 ×
  // 255 ≈ 128, then 0.25 × 255 ≈ 64.
  glColor4f(1, 0.5f, 0.25f, 1);
  vbo.draw();
  expectNoGLError();
  // Client arrays switched on for the draw must be off again afterwards.
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  GLint bound = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
  EXPECT_EQ(0, bound) << "a later draw from client memory would read the buffer";
  float colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(0.5f, colour[1]);
  EXPECT_FLOAT_EQ(0.25f, colour[2]);
  // Blending and texturing set up for the test stay on, and depth testing stays off, after the
  // draw.
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  expectColourAt(15, 15, Color(255, 128, 64, 255), "the caller's colour tints the texture");
}

// Each of the four vertices has three floats of four bytes, 48 bytes in all, and two coordinates,
// 32 bytes; the coordinates are stored as given, even outside 0 to 1.
TEST_F(VertexBuffers, OneQuadUploadsFortyEightBytesOfPositionsAndThirtyTwoOfCoordinates) {
  MeshCollector mesh;
  const Float3 corners[4] = {Float3(1.f, 2.f, 3.f), Float3(4.f, 5.f, 6.f), Float3(7.f, 8.f, 9.f),
                             Float3(10.f, 11.f, 12.f)};
  const Float2 coords[4] = {Float2(0.125f, 0.25f), Float2(0.5f, 0.75f), Float2(1.f, 2.f), Float2(-1.f, -2.f)};
  // Texture name 4 is only a number here: nothing is drawn, so no GL texture is needed.
  mesh.addQuad(4, corners, coords);
  VBO vbo;
  EXPECT_EQ(std::make_pair(1, 4), vbo.build(mesh));
  ASSERT_EQ(1u, vbo.buffers.size());
  const VBOBuffer& buffer = *vbo.buffers[0];
  EXPECT_EQ(4, buffer.vertexCount);
  EXPECT_EQ(4u, buffer.textureId);
  EXPECT_TRUE(buffer.isQuads);

  struct Expected {
    unsigned int id;
    std::vector<float> data;
  } expected[] = {{buffer.vertexBufferId, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                  {buffer.texCoordBufferId, {0.125f, 0.25f, 0.5f, 0.75f, 1, 2, -1, -2}}};
  for (const Expected& e : expected) {
    ASSERT_NE(0u, e.id);
    glBindBuffer(GL_ARRAY_BUFFER, e.id);
    GLint size = 0, usage = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    EXPECT_EQ(GLint(e.data.size() * sizeof(float)), size) << "buffer " << e.id;
    EXPECT_EQ(GL_STATIC_DRAW, usage);
    // Filled with -99 so that any float the read leaves untouched stands out in the comparison.
    std::vector<float> stored(e.data.size(), -99.f);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(stored.size() * sizeof(float)), stored.data());
    EXPECT_EQ(e.data, stored) << "buffer " << e.id;
  }
  // Unbinding stops this test's binding from reaching TearDown and later tests.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  expectNoGLError();
}

TEST_F(VertexBuffers, DestroyingAMeshDeletesEveryBuffer) {
  MeshCollector mesh, small;
  addRect(mesh, 4, 0, 0, 1, 1);
  addCornerTriangle(mesh, 4, 0, 0, 1);
  addRect(mesh, 9, 0, 0, 1, 1);
  std::unique_ptr<VBO> vbo(new VBO);
  // Quads of textures 4 and 9 and a triangle of texture 4 make three records, so six names.
  EXPECT_EQ(3, vbo->build(mesh).first);
  std::vector<unsigned int> ids = bufferNames(*vbo);
  EXPECT_EQ(6, liveBuffers(ids));
  VBO other;  // a mesh left alive keeps its buffers
  addRect(small, 4, 0, 0, 1, 1);
  other.build(small);
  // Only the destroyed VBO's six names go; the two names held by other stay live.
  vbo.reset();
  EXPECT_EQ(0, liveBuffers(ids));
  EXPECT_EQ(2, liveBuffers(bufferNames(other)));
  expectNoGLError();
}

// Puts the driver's own answer back, whatever the test did.
void useTheDriversSupport() {
  // Re-reads the real extension string, so vboSupported returns to what the driver reports.
  VBO::initExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), platform::glEntryPoint);
}
struct DriverSupportRestored {
  // As a destructor it runs even when an ASSERT leaves the test early, so later tests never
  // inherit the fake extension string.
  ~DriverSupportRestored() { useTheDriversSupport(); }
};

TEST_F(VertexBuffers, WithoutTheExtensionBuildsRecordsOnlyAndDrawsNothing) {
  DriverSupportRestored restore;
  unsigned int plain = texture(1, 1, {white});
  // The second entry only begins with GL_ARB_vertex_buffer_object, and the ASSERT_FALSE below
  // requires that this does not count as the extension.
  VBO::initExtension("GL_EXT_texture GL_ARB_vertex_buffer_object_rgb32", platform::glEntryPoint);
  ASSERT_FALSE(VBO::vboSupported);
  MeshCollector mesh;
  addRect(mesh, plain, 100, 100, 300, 300);
  addCornerTriangle(mesh, plain, 400, 100, 200);
  VBO vbo;
  // Records and their vertex counts are still made, but every buffer name stays 0.
  EXPECT_EQ(std::make_pair(2, 7), vbo.build(mesh));
  for (unsigned int id : bufferNames(vbo)) EXPECT_EQ(0u, id);
  EXPECT_EQ(3, vbo.buffers[1]->vertexCount);
  vbo.draw();
  expectNoGLError();
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  expectColourAt(200, 200, black, "quad without support");
  expectColourAt(420, 120, black, "triangle without support");

  // Records built without buffers stay empty once support is back.
  useTheDriversSupport();
  ASSERT_TRUE(VBO::vboSupported);
  // The records hold no buffers, so turning support back on still draws nothing from them.
  vbo.draw();
  expectNoGLError();
  expectColourAt(200, 200, black, "quad built without support");
}

}  // namespace
