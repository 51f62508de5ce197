#pragma once
// The face textures of the world's cube types, kept apart from the types so
// that a cube type stays a plain record and reading, saving and collision do
// no GL work.
//
// Every picture path gets an id of the table's own, stable for the table's
// life: meshes are collected per id, tests ask which path an id stands for,
// and the table knows the GL texture of an id while its picture is loaded.
// A table made without a sprite manager (tests, tools) hands out the same
// ids and keeps the same books, but loads no picture.
//
// Its owner resolves the textures a region needs (loadTexturesFor) before
// the region's mesh is built, and once per world update releases the face
// textures of the types no zone near the camera uses (freeUnusedTextures).
// The shadow overlay is held while any cube type exists. The table follows
// the type list by itself: a type removed, replaced or given other pictures
// gives back what it held the next time the table is asked for anything.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CubeType.h"

class CubeTypeManager;
class CubeZone;
class Sprite;
class SpriteManager;

// Directories of the face textures and of their darker copies for faces that
// lie entirely in shadow, relative to the game folder.
extern const char* const cubeTexturesDirectory;          // "cube_textures/"
extern const char* const cubeShadowedTexturesDirectory;  // "cube_shadowed_textures/"
// The half-transparent overlay of partial shadows, relative to the game folder.
extern const char* const cubeShadowTextureName;  // "black_semi_transparent.png"

// The texture ids a mesh of one cube type is built with, in face order.
struct CubeTypeTextures {
  unsigned int face[6];
  unsigned int faceShadowed[6];
};

class CubeTextureTable {
 public:
  // Follows `types`, which must outlive the table; loads pictures through
  // `sprites` when it is not null.
  CubeTextureTable(CubeTypeManager& types, SpriteManager* sprites);
  // Releases everything the table holds.
  ~CubeTextureTable();
  CubeTextureTable(const CubeTextureTable&) = delete;
  CubeTextureTable& operator=(const CubeTextureTable&) = delete;

  // Loads the textures of every cube type the zones use (zones of a type that
  // no longer exists are left out of meshes).
  void loadTexturesFor(const std::vector<CubeZone>& zones);
  // Loads the six face textures of a type and their shadowed copies, unless
  // they are loaded already.
  void loadTextures(int typeId);
  // Releases them, saying so on two lines; nothing when they are not loaded.
  void freeTextures(int typeId);
  // Releases the face textures of every type that is neither used nor
  // previewed, in id order.
  void freeUnusedTextures();
  // The editor's redefinition of an existing type: its pictures are released,
  // the type takes the new names and options, and the new pictures are
  // loaded at once.
  void redefine(int typeId, unsigned char noStretch, unsigned char noDivide, unsigned char noRandomOffset,
                const CubeFaceNames& names, bool collidable);
  bool hasTextures(int typeId);

  // The ids to build a mesh of a type with; its textures must be loaded.
  const CubeTypeTextures& texturesOf(int typeId) const;
  unsigned int shadowTexture() const { return shadowId; }
  // The picture path an id stands for.
  const std::string& pathOf(unsigned int id) const;
  // The GL texture of an id; 0 while its picture is not loaded.
  unsigned int glTextureOf(unsigned int id) const;

 private:
  struct Picture {
    std::string path;
    Sprite* sprite = nullptr;  // while held, when there is a sprite manager
    int holders = 0;
  };
  // What the table holds for one cube type.
  struct TypeSlot {
    void load(CubeTextureTable& table);
    void free(CubeTextureTable& table);
    bool loaded() const { return textureFace[0] != nullptr; }

    CubeFaceNames names;  // the pictures the ids stand for
    CubeTypeTextures ids;
    Picture* textureFace[6] = {};          // all six held or all null
    Picture* textureFaceShadowed[6] = {};  // held and released with textureFace
  };

  // Brings the slots in line with the type list and holds the overlay while
  // any type exists.
  void sync();
  void setNames(TypeSlot& slot, const CubeFaceNames& names);
  unsigned int idOf(const std::string& path);
  Picture* hold(unsigned int id);
  void release(Picture* picture);
  TypeSlot& slotOf(int typeId);

  CubeTypeManager& types;
  SpriteManager* sprites;
  std::vector<std::unique_ptr<Picture>> pictures;  // by id; never removed
  std::unordered_map<std::string, unsigned int> idOfPath;
  std::vector<TypeSlot> slots;  // by type id
  unsigned int shadowId;
  Picture* textureShadow = nullptr;  // held while any type exists
};
