/*
 * Keeps the pictures of each cube type's six faces, plain and shadowed, counted by holders, so
 * that a picture shared by several faces or types becomes a sprite once and is removed with its
 * last holder. Each path gets a fixed id when first seen, and a slot per cube type keeps the ids
 * of its twelve pictures, set by name without loading anything. Before most look-ups, sync brings
 * the slots in line with the type manager's current list of types. Loading a slot holds its twelve
 * pictures and freeing releases them; texturesOf and glTextureOf read without syncing.
 */
#include "CubeTextureTable.h"

#include <iostream>

#include "CubeTypeManager.h"
#include "CubeZone.h"
#include "support/FatalReport.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

const char* const cubeTexturesDirectory = "cube_textures/";
const char* const cubeShadowedTexturesDirectory = "cube_shadowed_textures/";
const char* const cubeShadowTextureName = "black_semi_transparent.png";

CubeTextureTable::CubeTextureTable(CubeTypeManager& typeList, SpriteManager* spriteManager)
    : types(typeList), sprites(spriteManager), shadowId(idOf(cubeShadowTextureName)) {}

CubeTextureTable::~CubeTextureTable() {
  // Frees every loaded slot, then lets go of the shadow that sync held.
  for (TypeSlot& slot : slots) slot.free(*this);
  if (textureShadow != nullptr) release(textureShadow);
}

void CubeTextureTable::TypeSlot::load(CubeTextureTable& table) {
  // A slot is loaded as a whole, so its first face stands for all twelve; a second load holds
  // nothing twice.
  if (textureFace[0] != NULL) return;
  for (int i = 0; i < 6; ++i) {
    CHECK(textureFace[i] == NULL);
    CHECK(textureFaceShadowed[i] == NULL);
    textureFace[i] = table.hold(ids.face[i]);
    textureFaceShadowed[i] = table.hold(ids.faceShadowed[i]);
  }
}

void CubeTextureTable::TypeSlot::free(CubeTextureTable& table) {
  if (textureFace[0] == NULL) return;
  std::cout << "Free unused texture for CubeType ..." << std::endl;
  for (int i = 0; i < 6; ++i) {
    CHECK(textureFace[i] != NULL);
    CHECK(textureFaceShadowed[i] != NULL);
    table.release(textureFace[i]);
    table.release(textureFaceShadowed[i]);
    textureFace[i] = NULL;
    textureFaceShadowed[i] = NULL;
  }
  std::cout << " ... free unused texture done" << std::endl;
}

void CubeTextureTable::sync() {
  size_t count = static_cast<size_t>(types.count());
  while (slots.size() > count) {
    slots.back().free(*this);
    slots.pop_back();
  }
  // A slot whose names differ is freed and renamed but not reloaded: its next load holds the new
  // pictures.
  for (size_t id = 0; id < slots.size(); ++id) {
    const CubeFaceNames& names = types[static_cast<int>(id)].textureName;
    if (slots[id].names == names) continue;
    slots[id].free(*this);  // a type replaced or given other pictures
    setNames(slots[id], names);
  }
  while (slots.size() < count) {
    slots.emplace_back();
    setNames(slots.back(), types[static_cast<int>(slots.size() - 1)].textureName);
  }
  // The shadow is held while any type exists and released once none is left.
  if (count > 0 && textureShadow == nullptr) textureShadow = hold(shadowId);
  if (count == 0 && textureShadow != nullptr) {
    release(textureShadow);
    textureShadow = nullptr;
  }
}

void CubeTextureTable::setNames(TypeSlot& slot, const CubeFaceNames& names) {
  slot.names = names;
  for (int face = 0; face < 6; ++face) {
    slot.ids.face[face] = idOf(cubeTexturesDirectory + names[face]);
    slot.ids.faceShadowed[face] = idOf(cubeShadowedTexturesDirectory + names[face]);
  }
}

// Ids are positions in pictures, never reused or removed, so one path always gives one id: two
// faces showing cube_textures/stone.png share one picture, whose holder count reaches 2 when both
// are loaded.
unsigned int CubeTextureTable::idOf(const std::string& path) {
  auto found = idOfPath.find(path);
  if (found != idOfPath.end()) return found->second;
  unsigned int id = static_cast<unsigned int>(pictures.size());
  pictures.emplace_back(new Picture{path});
  idOfPath.emplace(path, id);
  return id;
}

CubeTextureTable::Picture* CubeTextureTable::hold(unsigned int id) {
  Picture* picture = pictures[id].get();
  // Only the first holder makes the sprite; without a sprite manager none is made, and glTextureOf
  // then gives 0.
  if (picture->holders++ == 0 && sprites != nullptr)
    picture->sprite = sprites->createSprite(picture->path, HOTSPOT_TOP_LEFT);
  return picture;
}

void CubeTextureTable::release(Picture* picture) {
  CHECK(picture->holders > 0);
  // The sprite goes with the last holder; a picture that never got a sprite has nothing to remove.
  if (--picture->holders > 0 || picture->sprite == nullptr) return;
  sprites->removeSprite(picture->sprite);
  picture->sprite = nullptr;
}

CubeTextureTable::TypeSlot& CubeTextureTable::slotOf(int typeId) {
  sync();
  CHECK_MSG(types.exists(typeId), "CubeTextureTable : no cube type " + std::to_string(typeId) + " (there are " +
                                      std::to_string(types.count()) + ")");
  return slots[static_cast<size_t>(typeId)];
}

void CubeTextureTable::loadTexturesFor(const std::vector<CubeZone>& zones) {
  sync();
  // Zones naming a type that does not exist are skipped.
  for (const CubeZone& zone : zones)
    if (types.exists(zone.id)) slots[static_cast<size_t>(zone.id)].load(*this);
}

void CubeTextureTable::loadTextures(int typeId) { slotOf(typeId).load(*this); }

void CubeTextureTable::freeTextures(int typeId) { slotOf(typeId).free(*this); }

void CubeTextureTable::freeUnusedTextures() {
  sync();
  for (size_t id = 0; id < slots.size(); ++id) {
    const CubeType& type = types[static_cast<int>(id)];
    if (!type.used && !type.previewed) slots[id].free(*this);
  }
}

void CubeTextureTable::redefine(int typeId, unsigned char noStretch, unsigned char noDivide,
                                unsigned char noRandomOffset, const CubeFaceNames& names, bool collidable) {
  // The old pictures are released under the old names; once the type's names change, the sync in
  // loadTextures renames the slot, which then holds the new pictures.
  freeTextures(typeId);
  types[typeId].redefine(noStretch, noDivide, noRandomOffset, names, collidable);
  loadTextures(typeId);
}

bool CubeTextureTable::hasTextures(int typeId) {
  sync();
  return types.exists(typeId) && slots[static_cast<size_t>(typeId)].loaded();
}

// Const and without sync: the slot for this type id must already be loaded.
const CubeTypeTextures& CubeTextureTable::texturesOf(int typeId) const {
  CHECK_MSG(typeId >= 0 && static_cast<size_t>(typeId) < slots.size() && slots[typeId].loaded(),
            "CubeTextureTable : the textures of cube type " + std::to_string(typeId) +
                " are not loaded; a region's textures are loaded before its mesh is built");
  return slots[static_cast<size_t>(typeId)].ids;
}

const std::string& CubeTextureTable::pathOf(unsigned int id) const {
  CHECK_MSG(id < pictures.size(), "CubeTextureTable : no texture id " + std::to_string(id));
  return pictures[id]->path;
}

unsigned int CubeTextureTable::glTextureOf(unsigned int id) const {
  CHECK_MSG(id < pictures.size(), "CubeTextureTable : no texture id " + std::to_string(id));
  const Sprite* sprite = pictures[id]->sprite;
  return sprite == nullptr ? 0 : sprite->getTexture();
}
