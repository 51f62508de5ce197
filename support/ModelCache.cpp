/*
 * Keeps a reference-counted table of loaded OBJ models. acquire looks for a loaded entry with the
 * same file, scale and weld tolerance. When there is none, it reads the model, puts it in a reused
 * or new entry, and prepareForDrawing loads the textures, compiles the display list and drops the
 * drawing-only data. release counts down, and at zero unload deletes the list and sprites and
 * clears the entry so its index can be reused. A file that fails to read ends the program through
 * assertFailed.
 */
#include "ModelCache.h"

#include <GL/gl.h>

#include <iostream>

#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/ModelTextScanner.h"
#include "support/ObjDrawing.h"
#include "support/ObjGeometry.h"
#include "support/ObjReader.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

namespace {

// Smooth normals are shared between triangles less than this many degrees apart.
constexpr float smoothingAngle = 90.f;

[[noreturn]] void reportModelFileError(const ModelFileError& error) {
  // This is noreturn, so readModel never goes on with a null model after a read error.
  assertFailed(__DATE__, __FILE__, error.condition, __LINE__, __TIME__, error.what());
}

// Once the display list holds the drawing, only what collision needs stays.
void keepCollisionDataOnly(ObjModelData& model) {
  // Swapping with an empty vector frees the memory, which clear would keep. The vertices,
  // triangles and facet normals that glmSegmentCrossing reads are left in place.
  std::vector<Float3>().swap(model.normals);
  std::vector<Float2>().swap(model.texcoords);
  for (ObjGroup& group : model.groups) std::vector<int>().swap(group.triangles);
}

}  // namespace

ModelCache::ModelCache(SpriteManager* sprites) : sprites(sprites) {}

ModelCache& ModelCache::shared() {
  // Built on the first call with no sprite manager, so each load falls back to
  // GLManager::spriteManager.
  static ModelCache cache;
  return cache;
}

int ModelCache::acquire(const std::string& fileName, float scale, float weldTolerance) {
  // Scale and tolerance are compared as exact floats, so 1.0 and 0.999 make two separate entries
  // for the same file.
  int index = findLoaded(fileName, scale, weldTolerance);
  if (index >= 0) {
    elements[index].nbUses++;
    std::cout << "Getting model '" << fileName << "'" << std::endl;
    return index;
  }
  std::cout << "Loading model '" << fileName << "' ... " << std::endl;
  std::unique_ptr<ObjModelData> model = readModel(fileName, scale, weldTolerance);
  // freeEntry may emplace_back and move the elements, so the element reference is taken only
  // afterwards.
  index = freeEntry();
  ModelElement& element = elements[index];
  element.model = std::move(model);
  element.filename = fileName;
  element.scale = scale;
  element.weldTolerance = weldTolerance;
  element.nbUses = 1;
  // This compiles a display list, so it needs a current GL context.
  prepareForDrawing(element);
  std::cout << "...loading model done" << std::endl;
  return index;
}

void ModelCache::release(int modelIndex) {
  // at() throws on an index outside the table instead of reading past it.
  ModelElement& element = elements.at(modelIndex);
  element.nbUses--;
  // Releasing more times than the model was acquired fails this check.
  CHECK(element.nbUses >= 0);
  if (element.nbUses > 0) {
    std::cout << "Ungetting model '" << element.filename << "'" << std::endl;
    return;
  }
  // The entry stays in the table, with a null model and no uses, for freeEntry to reuse.
  unload(element);
}

void ModelCache::draw(int modelIndex) const {
  const ModelElement& drawn = element(modelIndex);
  // An index whose entry was unloaded fails here.
  CHECK_MSG(drawn.model != nullptr, "ModelCache::draw: model " + std::to_string(modelIndex) + " is not loaded");
  glCallList(drawn.displayList);
}

const ModelElement& ModelCache::element(int modelIndex) const {
  CHECK_MSG(modelIndex >= 0 && modelIndex < static_cast<int>(elements.size()),
            "ModelCache: no model " + std::to_string(modelIndex));
  return elements[modelIndex];
}

int ModelCache::findLoaded(const std::string& fileName, float scale, float weldTolerance) const {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ModelElement& e = elements[i];
    // Unloaded entries have a null model, so they never match.
    if (e.model != nullptr && e.filename == fileName && e.scale == scale && e.weldTolerance == weldTolerance)
      return static_cast<int>(i);
  }
  return -1;
}

// An unloaded entry is used by nobody, so its index can take a new model:
// loading and unloading every frame does not grow the cache.
int ModelCache::freeEntry() {
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (elements[i].model == nullptr && elements[i].nbUses == 0) return static_cast<int>(i);
  elements.emplace_back();
  return static_cast<int>(elements.size()) - 1;
}

std::unique_ptr<ObjModelData> ModelCache::readModel(const std::string& fileName, float scale,
                                                    float weldTolerance) {
  std::unique_ptr<ObjModelData> model;
  try {
    // Only ModelFileError is caught, and any other exception propagates.
    model.reset(new ObjModelData(glmReadOBJ(fileName)));
  } catch (const ModelFileError& error) {
    reportModelFileError(error);
  }
  // Scaling comes before the normals, so they are computed on the final positions. Welding comes
  // after them and remaps only vertex numbers; the normal indices already set stay valid.
  if (scale != 1.f) glmScale(*model, scale);
  glmFacetNormals(*model);
  glmVertexNormals(*model, smoothingAngle);
  if (weldTolerance > 0.f) glmWeld(*model, weldTolerance);
  return model;
}

void ModelCache::prepareForDrawing(ModelElement& element) {
  ObjModelData& model = *element.model;
  // The manager is stored with the entry so that unload removes the sprites from the same manager
  // that created them.
  element.spriteManager = sprites != nullptr ? sprites : GLManager::spriteManager;
  element.textures.assign(model.materials.size(), nullptr);
  // A material with no texture file keeps 0, and glmDraw draws that material with texturing
  // disabled.
  std::vector<unsigned int> textureIds(model.materials.size(), 0);
  for (std::size_t i = 0; i < model.materials.size(); ++i) {
    const std::string& file = model.materials[i].textureFile;
    if (file.empty()) continue;
    CHECK_MSG(element.spriteManager != nullptr, "ModelCache: no sprite manager to load '" + file + "'");
    element.textures[i] = element.spriteManager->createSprite(file, HOTSPOT_TOP_LEFT);
    textureIds[i] = element.textures[i]->getTexture();
  }
  // The display list is built before keepCollisionDataOnly discards the normals, texture
  // coordinates and group lists it draws from.
  element.displayList = compileObjModel(model, textureIds);
  keepCollisionDataOnly(model);
}

void ModelCache::unload(ModelElement& element) {
  std::cout << "Unloading model " << element.filename << " ..." << std::endl;
  glDeleteLists(element.displayList, 1);
  for (Sprite* texture : element.textures)
    if (texture != nullptr) element.spriteManager->removeSprite(texture);
  element.textures.clear();
  element.model.reset();
  element.filename.clear();
  element.displayList = 0;
  std::cout << "... unloading model done" << std::endl;
}
