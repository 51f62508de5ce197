#pragma once
// Shares loaded OBJ models between their users by file name. The first user
// of a name loads the model (reads it, computes its normals, loads its
// textures through the sprite manager and compiles its display list); the
// last one to let go unloads it. Entries are addressed by index; the index
// of a loaded model never changes while it is in use.

#include <memory>
#include <string>
#include <vector>

#include "support/BasicVector.h"
#include "support/ObjModelData.h"

class Sprite;
class SpriteManager;

struct ModelElement {
  std::unique_ptr<ObjModelData> model;  // null once unloaded
  std::string filename;                 // as given; empty once unloaded
  // What the model was loaded with: a user asking for another scale or
  // weld tolerance gets an entry of its own.
  float scale = 1.f;
  float weldTolerance = 0.f;
  unsigned int displayList = 0;
  int nbUses = 0;  // live ObjModel objects using the entry
  // One per material: its texture sprite, or null.
  std::vector<Sprite*> textures;
  SpriteManager* spriteManager = nullptr;  // the one that made the textures
};

class ModelCache {
 public:
  // `sprites` makes the materials' textures; null means the device
  // manager's, looked up at each load.
  explicit ModelCache(SpriteManager* sprites = nullptr);
  // Models still loaded are abandoned without GL work: the run is ending.
  ~ModelCache() = default;
  ModelCache(const ModelCache&) = delete;
  ModelCache& operator=(const ModelCache&) = delete;

  // The process-wide cache, made empty on first use.
  static ModelCache& shared();

  // One more use of the model of `fileName` with this scale and weld
  // tolerance, loaded when no entry holds it; returns its index. A file that
  // cannot be loaded ends the program with the report naming it.
  int acquire(const std::string& fileName, float scale, float weldTolerance);
  // One use less; the last one unloads the model.
  void release(int modelIndex);
  // Calls the model's display list.
  void draw(int modelIndex) const;
  const ModelElement& element(int modelIndex) const;

  std::vector<ModelElement> elements;

 private:
  int findLoaded(const std::string& fileName, float scale, float weldTolerance) const;
  int freeEntry();
  static std::unique_ptr<ObjModelData> readModel(const std::string& fileName, float scale, float weldTolerance);
  void prepareForDrawing(ModelElement& element);
  static void unload(ModelElement& element);

  SpriteManager* sprites;
};
