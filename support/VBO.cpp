/*
 * A MeshCollector's quad and triangle arrays for each texture are uploaded into pairs of static
 * ARB vertex buffers, and each pair is replayed later with one glDrawArrays. initExtension must
 * run first, with a current GL context. It decides vboSupported and fills the file-level
 * entry-point table, which uploadStatic, draw and the destructor all call through. Without
 * support, build still records each draw call but uploads nothing, and draw skips those records.
 */
#include "VBO.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <iostream>
#include <type_traits>

#include "support/FatalReport.h"

// The buffers hold the vectors' memory as it is: packed floats.
static_assert(sizeof(Float3) == 3 * sizeof(float) && sizeof(Float2) == 2 * sizeof(float) &&
                  std::is_standard_layout<Float3>::value && std::is_standard_layout<Float2>::value,
              "vertex data is uploaded straight from the vectors");

// It starts false, so a VBO built before initExtension records its draw calls without buffers.
bool VBO::vboSupported = false;

namespace {

// The buffer entry points of the driver, set together once all four are found.
struct BufferEntryPoints {
  PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
  PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
  PFNGLBUFFERDATAARBPROC bufferData = nullptr;
  PFNGLDELETEBUFFERSARBPROC deleteBuffers = nullptr;
};
// initExtension assigns this table only as a whole, so it never holds some pointers set and others
// null.
BufferEntryPoints gl;

template <typename Function>
bool lookUp(Function& entry, const char* name, void* (*lookup)(const char*)) {
  entry = reinterpret_cast<Function>(lookup(name));
  return entry != nullptr;
}

// A new buffer object filled with `bytes` of static data; 0 when none could be made.
unsigned int uploadStatic(const void* data, size_t bytes) {
  GLuint id = 0;
  // A name of 0 means no buffer was created; everything else here reads 0 as not uploaded.
  gl.genBuffers(1, &id);
  if (id == 0) return 0;
  gl.bindBuffer(GL_ARRAY_BUFFER_ARB, id);
  // The buffer is still bound on return; addBuffer unbinds once both uploads are done.
  gl.bufferData(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(bytes), data, GL_STATIC_DRAW_ARB);
  return id;
}

}  // namespace

void VBO::initExtension(const char* extensions, void* (*lookup)(const char* name)) {
  vboSupported = isExtensionListed(extensions, "GL_ARB_vertex_buffer_object");
  if (vboSupported) {
    BufferEntryPoints found;
    // The && chain stops at the first name that is not found. `found` is then dropped, so `gl`
    // keeps what it held before.
    vboSupported = lookUp(found.genBuffers, "glGenBuffersARB", lookup) &&
                   lookUp(found.bindBuffer, "glBindBufferARB", lookup) &&
                   lookUp(found.bufferData, "glBufferDataARB", lookup) &&
                   lookUp(found.deleteBuffers, "glDeleteBuffersARB", lookup);
    if (vboSupported) gl = found;
  }
  if (!vboSupported)
    std::cout << "!!! ERROR !!! vertex buffer objects are not supported, nothing will be displayed." << std::endl;
}

bool VBO::isExtensionListed(const char* extensions, const char* name) {
  // An empty name would match everywhere without ever moving on.
  if (extensions == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr) return false;
  const size_t length = std::strlen(name);
  // After each match that is rejected, the search resumes past it. Example: for a list
  // "GL_ARB_vertex_buffer_object_x GL_ARB_vertex_buffer_object", the first hit is followed by '_'
  // and is rejected; the second follows a blank and ends at '\0', so the result is true. found[-1]
  // is read only when found is past the start.
  for (const char* found = std::strstr(extensions, name); found != nullptr; found = std::strstr(found + length, name)) {
    bool startsWord = found == extensions || found[-1] == ' ';
    bool endsWord = found[length] == ' ' || found[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

VBO::~VBO() {
  // Names are never 0 once made, and only made after the entry points were found.
  for (const std::unique_ptr<VBOBuffer>& buffer : buffers) {
    if (buffer == nullptr) continue;
    // Both names go to one delete call, and OpenGL ignores a name of 0 there, so a record where
    // only one upload succeeded is still freed.
    GLuint ids[2] = {buffer->vertexBufferId, buffer->texCoordBufferId};
    if (ids[0] != 0 || ids[1] != 0) gl.deleteBuffers(2, ids);
  }
}

std::pair<int, int> VBO::build(const MeshCollector& mesh,
                               const std::function<unsigned int(unsigned int)>& textureName) {
  int total = 0;
  // Each texture yields at most two buffers, quads before triangles, so draw order follows
  // buildOrder.
  for (unsigned int texture : mesh.buildOrder()) {
    const TextureGeometry& geometry = *mesh.find(texture);
    unsigned int textureId = textureName ? textureName(texture) : texture;
    const std::vector<Float3>& verticesQuadVect = geometry.verticesQuadVect;
    const std::vector<Float2>& texCoordQuadVect = geometry.texCoordQuadVect;
    // Positions and texture coordinates are paired vertex by vertex, so a draw reads the same
    // count from both buffers; unequal lengths are fatal here.
    CHECK(verticesQuadVect.size() == texCoordQuadVect.size());
    if (!verticesQuadVect.empty()) addBuffer(textureId, true, verticesQuadVect, texCoordQuadVect);
    const std::vector<Float3>& verticesTriVect = geometry.verticesTriVect;
    const std::vector<Float2>& texCoordTriVect = geometry.texCoordTriVect;
    CHECK(verticesTriVect.size() == texCoordTriVect.size());
    if (!verticesTriVect.empty()) addBuffer(textureId, false, verticesTriVect, texCoordTriVect);
    // Example: 8 quad vertices and 3 triangle vertices for one texture add two buffers and 11 to
    // the total.
    total += static_cast<int>(verticesQuadVect.size() + verticesTriVect.size());
  }
  vertexCount = total;
  // The buffer count counts records, which are made whether or not anything was uploaded.
  return {static_cast<int>(buffers.size()), total};
}

void VBO::addBuffer(unsigned int textureId, bool isQuads, const std::vector<Float3>& vertices,
                    const std::vector<Float2>& texCoords) {
  std::unique_ptr<VBOBuffer> buffer(new VBOBuffer);
  buffer->vertexCount = static_cast<int>(vertices.size());
  buffer->textureId = textureId;
  buffer->isQuads = isQuads;
  if (vboSupported) {
    buffer->vertexBufferId = uploadStatic(vertices.data(), vertices.size() * sizeof(Float3));
    buffer->texCoordBufferId = uploadStatic(texCoords.data(), texCoords.size() * sizeof(Float2));
    // Leaving no array buffer bound keeps later client-memory drawing reading from client memory.
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
  }
  buffers.push_back(std::move(buffer));
}

void VBO::draw() const {
  // Client arrays are enabled only at the first record that has buffers, so a VBO with nothing
  // uploaded touches no client state and leaves the arrays as they were.
  bool arraysEnabled = false;
  for (auto it = buffers.begin(); it != buffers.end(); ++it) {
    CHECK((*it) != NULL);
    const VBOBuffer& buffer = **it;
    // A record without buffers (no support when it was built) draws nothing.
    if (!vboSupported || buffer.vertexBufferId == 0 || buffer.texCoordBufferId == 0) continue;
    if (!arraysEnabled) {
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      arraysEnabled = true;
    }
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, buffer.vertexBufferId);
    // With a buffer bound, the null pointer is an offset of 0 into that buffer. Each pointer call
    // takes the buffer bound at that moment, which is why the binds alternate before the draw.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, buffer.texCoordBufferId);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glBindTexture(GL_TEXTURE_2D, buffer.textureId);
    glDrawArrays(buffer.isQuads ? GL_QUADS : GL_TRIANGLES, 0, buffer.vertexCount);
  }
  if (!arraysEnabled) return;
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // Whatever draws from client memory next must not find a buffer bound.
  gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
}
