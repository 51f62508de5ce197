#pragma once
// A mesh as plain lists: textured quads and triangles grouped by texture,
// before anything is uploaded. Mesh builders write into it and tests read it
// without a window; VBO::build makes the vertex buffers from it.
//
// Textures are keys chosen by whoever owns the textures (the cube texture
// table hands out its own ids, counted from 0): small numbers, since a key
// finds its lists by index.

#include <vector>

#include "support/BasicVector.h"

// All geometry of one texture.
struct TextureGeometry {
  std::vector<Float3> verticesQuadVect;  // four per quad, in drawing order
  std::vector<Float2> texCoordQuadVect;  // one per quad vertex
  std::vector<Float3> verticesTriVect;   // three per triangle
  std::vector<Float2> texCoordTriVect;   // one per triangle vertex
  bool transparent = false;              // drawn after every texture that is not
};

class MeshCollector {
 public:
  void addQuad(unsigned int texture, const Float3 vertices[4], const Float2 texCoords[4]) {
    TextureGeometry& lists = geometry(texture);
    append(lists.verticesQuadVect, vertices, 4);
    append(lists.texCoordQuadVect, texCoords, 4);
  }
  void addTriangle(unsigned int texture, const Float3 vertices[3], const Float2 texCoords[3]) {
    addTriangle(geometry(texture), vertices, texCoords);
  }
  // The same into a texture's geometry found before, for many triangles of one texture.
  static void addTriangle(TextureGeometry& lists, const Float3 vertices[3], const Float2 texCoords[3]) {
    append(lists.verticesTriVect, vertices, 3);
    append(lists.texCoordTriVect, texCoords, 3);
  }
  // The texture's geometry, created empty when the texture is new.
  TextureGeometry& geometry(unsigned int texture) {
    if (texture < slotOfTexture.size() && slotOfTexture[texture] >= 0) return slots[slotOfTexture[texture]].lists;
    return addTexture(texture);
  }
  // The texture's geometry, or null when the texture was never named.
  const TextureGeometry* find(unsigned int texture) const;
  // Names the texture and makes room for that many quad and triangle
  // vertices, for a builder that knows how many may come.
  void reserve(unsigned int texture, size_t quadVertices, size_t triangleVertices);

  // The textures named so far, in the order buffers are made and drawn:
  // those that are not transparent in ascending order, then the transparent
  // ones in ascending order.
  std::vector<unsigned int> buildOrder() const;
  // Quad and triangle vertices of every texture.
  size_t vertexCount() const;
  bool empty() const { return slots.empty(); }

 private:
  struct Slot {
    unsigned int texture;
    TextureGeometry lists;
  };
  TextureGeometry& addTexture(unsigned int texture);
  // One element at a time: cheaper than a range insert for a handful.
  // A list starts with room for a few dozen vertices, as a texture seldom
  // has fewer in a region, rather than growing from one.
  template <typename Element>
  static void append(std::vector<Element>& list, const Element* elements, int count) {
    if (list.capacity() == 0) list.reserve(initialVertices);
    for (int i = 0; i < count; ++i) list.push_back(elements[i]);
  }
  static constexpr size_t initialVertices = 64;

  std::vector<int> slotOfTexture;  // index into slots by texture key; -1 for none
  std::vector<Slot> slots;         // in the order textures were first named
};
