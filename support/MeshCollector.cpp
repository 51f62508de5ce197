/*
 * Stores each texture's geometry in slots kept in the order textures were first named, and
 * slotOfTexture maps a texture key straight to its slot index. addTexture is reached only through
 * geometry, and only when the key has no slot yet. find looks a key up without creating it, while
 * buildOrder and vertexCount read every slot.
 */
#include "MeshCollector.h"

#include <algorithm>

TextureGeometry& MeshCollector::addTexture(unsigned int texture) {
  // Grows the index table so the key becomes a valid index, with new entries at -1. For example,
  // texture 5 on an empty table gives size 6, with entries 0 to 4 at -1.
  if (texture >= slotOfTexture.size()) slotOfTexture.resize(static_cast<size_t>(texture) + 1, -1);
  slotOfTexture[texture] = static_cast<int>(slots.size());
  slots.push_back(Slot{texture, TextureGeometry()});
  // The reference lasts only until the next new texture, because push_back may move the slots.
  return slots.back().lists;
}

const TextureGeometry* MeshCollector::find(unsigned int texture) const {
  if (texture >= slotOfTexture.size() || slotOfTexture[texture] < 0) return nullptr;
  return &slots[slotOfTexture[texture]].lists;
}

void MeshCollector::reserve(unsigned int texture, size_t quadVertices, size_t triangleVertices) {
  TextureGeometry& lists = geometry(texture);
  lists.verticesQuadVect.reserve(quadVertices);
  lists.texCoordQuadVect.reserve(quadVertices);
  lists.verticesTriVect.reserve(triangleVertices);
  lists.texCoordTriVect.reserve(triangleVertices);
}

std::vector<unsigned int> MeshCollector::buildOrder() const {
  std::vector<unsigned int> opaque, transparent;
  for (const Slot& slot : slots) (slot.lists.transparent ? transparent : opaque).push_back(slot.texture);
  std::sort(opaque.begin(), opaque.end());
  std::sort(transparent.begin(), transparent.end());
  // Transparent textures follow all opaque ones, and each group keeps its ascending order.
  opaque.insert(opaque.end(), transparent.begin(), transparent.end());
  return opaque;
}

size_t MeshCollector::vertexCount() const {
  size_t count = 0;
  for (const Slot& slot : slots) count += slot.lists.verticesQuadVect.size() + slot.lists.verticesTriVect.size();
  return count;
}
