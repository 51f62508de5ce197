#pragma once
// A mesh uploaded once into vertex buffer objects and drawn with one call
// per texture and primitive kind. Its geometry is collected beforehand in a
// MeshCollector, which can be read without a window.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "support/BasicVector.h"
#include "support/MeshCollector.h"

// One uploaded draw call.
struct VBOBuffer {
  unsigned int vertexBufferId = 0;    // positions, three floats per vertex; 0 when not uploaded
  unsigned int texCoordBufferId = 0;  // texture coordinates, two floats per vertex
  int vertexCount = 0;
  unsigned int textureId = 0;  // the OpenGL texture name bound for the draw
  bool isQuads = true;         // quads, else triangles
};

class VBO {
 public:
  // Whether the driver offers vertex buffer objects; without them a build
  // makes records without buffers and a draw draws nothing.
  static bool vboSupported;

  // Sets vboSupported from the driver's extension string (null: none) and
  // looks the buffer entry points up with `lookup` (the window passes the
  // platform's); prints one error line when the extension is missing. An
  // entry point the lookup cannot find counts as no support.
  static void initExtension(const char* extensions, void* (*lookup)(const char* name));
  // True when `name` is one of the blank-separated words of `extensions`.
  static bool isExtensionListed(const char* extensions, const char* name);

  VBO() = default;
  ~VBO();
  VBO(const VBO&) = delete;
  VBO& operator=(const VBO&) = delete;

  // Turns the collected geometry into draw calls, in mesh.buildOrder():
  // for each texture its quads, then its triangles. `textureName` gives the
  // OpenGL texture bound for a key of the mesh; without it the keys are
  // OpenGL texture names. Returns the number of buffers and the total vertex
  // count. Called once.
  std::pair<int, int> build(const MeshCollector& mesh,
                            const std::function<unsigned int(unsigned int)>& textureName = nullptr);
  // One draw call per buffer, in order. Uses the colour, blending, depth and
  // texturing state the caller set, and changes none of it.
  void draw() const;

  std::vector<std::unique_ptr<VBOBuffer>> buffers;  // drawn in this order
  int vertexCount = 0;                              // uploaded by the build

 private:
  void addBuffer(unsigned int textureId, bool isQuads, const std::vector<Float3>& vertices,
                 const std::vector<Float2>& texCoords);
};
