/*
 * Implements ScriptContext's full-screen sprite drawing, its per-script reset, the report of
 * leftover models and the handing back of handles on a reload. The context owns the models in
 * `models`: both the destructor and releaseHandles delete them, while sprites go back to the
 * sprite manager instead. borrowPartsFrom copies only the engine pointers and the frame duration,
 * so the borrowing context keeps its own script state and handle tables.
 */
#include "ScriptContext.h"

#include "support/Animated3DModel.h"
#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/ObjModel.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"

const Color ScriptContext::fullscreenBackgroundColor(0, 0, 0, 255);

void ScriptContext::showFullscreenSprite(Sprite& sprite, const Int2& view, bool stretched) {
  GLManager::clearScreen(fullscreenBackgroundColor);
  if (stretched) sprite.fitInto(float(view.x()), float(view.y()));
  sprite.drawCentredIn(view);
  if (stretched) sprite.scaleX = sprite.scaleY = 1.0f;
  fullscreenSpriteShown = true;
}

ScriptContext::~ScriptContext() {
  for (Animated3DModel* model : models.objects()) delete model;
}

void ScriptContext::beginScript() {
  // A fresh ObjectTypes drops the function names kept in the old script state, which would not be
  // valid keys in the new one.
  objectTypes = ObjectTypes();
  currentObject.reset();
  distanceToPlayer = 0;
}

// The file a model was loaded from (its first frame's), for reports.
static std::string modelFileName(const Animated3DModel& model, const ModelCache* cache) {
  // Only ObjModel frames carry an index into the model cache; any other frame kind, or a missing
  // cache, has no file name to report.
  const ObjModel* frame = dynamic_cast<const ObjModel*>(model.frames.front().get());
  if (frame == nullptr || cache == nullptr) return "(a model not loaded from a file)";
  return cache->element(frame->modelIndex).filename;
}

std::string ScriptContext::modelsLeftText() const {
  if (models.size() == 0) return std::string();
  std::string message = "the script ended holding " + std::to_string(models.size()) +
                        (models.size() == 1 ? " model" : " models") + " that unload3DModel did not free:";
  for (const Animated3DModel* model : models.objects()) message += " '" + modelFileName(*model, modelCache) + "'";
  return message;
}

void ScriptContext::checkNoModelsLeft() const {
  if (models.size() == 0) return;
  std::string message = modelsLeftText();
  assertFailed(__DATE__, __FILE__, "models.size() == 0", __LINE__, __TIME__, message.c_str());
}

void ScriptContext::borrowPartsFrom(const ScriptContext& owner) {
  font = owner.font;
  soundManager = owner.soundManager;
  spriteManager = owner.spriteManager;
  view2D = owner.view2D;
  view3D = owner.view3D;
  modelCache = owner.modelCache;
  keyboard = owner.keyboard;
  mouseButtons = owner.mouseButtons;
  mousePosition = owner.mousePosition;
  world = owner.world;
  periodDuration = owner.periodDuration;
}

void ScriptContext::releaseHandles() {
  for (Sprite* sprite : sprites.objects()) {
    // Without a sprite manager the sprites are only forgotten here.
    if (spriteManager != nullptr) spriteManager->removeSprite(sprite);
  }
  // A fresh table of the same kind holds none of the old handles.
  sprites = HandleTable<Sprite>(HandleKind::Sprite);
  // The models are deleted before their table is replaced, since the table alone does not free
  // them.
  for (Animated3DModel* model : models.objects()) delete model;
  models = HandleTable<Animated3DModel>(HandleKind::Model);
}
