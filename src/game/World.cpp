/*
 * Builds the world scene and runs it frame by frame. The constructor loads the world file while
 * the progress screen reports, shows the loading picture, then makes the player, the sky, the
 * water and the editor. Once a frame, update places the light and maintains the regions around the
 * camera, bracketed by the script objects' frame, before it moves the player. placeCamera and draw
 * then make the 3D pass, and draw2D records whether a full-screen picture hides the world. Keys
 * and mouse events go to the editor while editorMode is on, else to a cube creation or the player.
 */
#include "World.h"

#include <GL/gl.h>

#include <iostream>

#include "src/editor/CubeTypeDialogue.h"
#include "src/world/RegionMeshBuilder.h"
#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/KeyboardManager.h"
#include "support/Scene2D.h"
#include "support/Scene3D.h"
#include "support/Skybox.h"
#include "support/Sprite.h"
#include "support/SpriteManager.h"
#include "support/XMLSimple.h"

namespace {

const char* const loadingPicture = "loading.png";
const float worldFieldOfView = 90;
// The light stands high up to the side of whatever the view is about.
const Float3 lightOffset(-3000.f, 10000.f, -3000.f);
// Added only when the editor is off, so the light stands 20 units higher over the player than over
// the editor's cursor.
const Float3 playerLightLift(0.f, 20.f, 0.f);
const Float3 cameraTargetLift(0.f, 10.f, 0.f);  // the camera looks at the player's head
// Fog runs from three quarters of (view distance - this) to it.
const float fogShortening = 400;

}  // namespace

// progressScreen is initialised before indexedWorld, whose loading reports each table's progress
// to it through the lambda.
World::World(XMLSimple& config, const std::string& worldFileName, const std::string& scriptFileName, Font& font,
             SoundManager& soundManager)
    : progressScreen(*GLManager::scene2D),
      indexedWorld(config, &font, worldFileName, nullptr,
                   [this](TableWork work, size_t done, size_t count) { progressScreen.report(work, done, count); }),
      textures(*cubeTypeManager, GLManager::spriteManager),
      streamer(*worldIndexator, textures),
      painter(*GLManager::scene3D),
      scene(*GLManager::scene3D),
      gameFont(font),
      worldFile(worldFileName),
      scriptFile(scriptFileName),
      renderUnderWater(config.getBool("render_under_water")) {
  // Runs in the body, so the loading picture is shown only after the world file has been read.
  showLoadingScreen();
  scene.fov = worldFieldOfView;
  scene.setLighting(true);

  std::cout << "==== Loading player" << std::endl;
  player.reset(new Player(soundManager, scene.camera, GLManager::windowSize));
  std::cout << "==== Player loaded" << std::endl;
  loadSkybox(config);
  // The water is sized by the loaded world's cube size.
  if (config.getBool("enable_water"))
    water.reset(new Water(indexedWorld.sizeOneCube, WaterSettings::fromConfig(config), GLManager::spriteManager));
  createEditor(config);
}

void World::createEditor(XMLSimple& config) {
  const int cubesPerRegion = config.getInt("size_one_region");
  // A size of zero or below is refused here, before the editor is made with it.
  CHECK_MSG(cubesPerRegion > 0, "the configuration's int \"size_one_region\" is " + std::to_string(cubesPerRegion) +
                                    ": a region must hold at least one cube along its edge");
  const EditorDevices devices{scene, GLManager::keyboardManager->keys, GLManager::mouseButtons,
                              GLManager::scene2D->virtualSize, *GLManager::spriteManager};
  // The engine runs in the game folder, where the texture folders are.
  editor.reset(new Editor3D(*worldIndexator, cubesPerRegion, worldFile, devices, &textures,
                            std::make_unique<CubeTypeDialogue>(*cubeTypeManager, gameFont, "")));
}

// Without these resets the water would go first and the player last; here the player goes before
// the sky and the sky before the water, and the editor, destroyed implicitly, goes after all
// three.
World::~World() {
  // The player and the sky go first, then the water and the world.
  player.reset();
  skybox.reset();
  water.reset();
}

void World::showLoadingScreen() {
  Scene2D& view = *GLManager::scene2D;
  view.beginDrawing();
  GLManager::clearScreen(Color(0, 0, 0, 255));
  GLManager::setCurrentColor(Color(255, 255, 255, 255));
  // The sprite lives for this one frame only: drawn at the centre of the 2D view, it is removed
  // once the frame has ended.
  Sprite* loading = GLManager::spriteManager->createSprite(loadingPicture, HOTSPOT_CENTRE);
  loading->drawAt(Int2(view.virtualSize.x() / 2, view.virtualSize.y() / 2));
  GLManager::endFrame();
  GLManager::spriteManager->removeSprite(loading);
}

// An empty directory makes no skybox, and draw then skips the sky.
void World::loadSkybox(XMLSimple& config) {
  std::cout << "==== Loading skybox" << std::endl;
  const std::string d = config.getString("skybox_directory");
  if (d.empty()) {
    // "/top.png" and the like would be read from the root of the file system.
    std::cout << "No skybox: the configuration names no \"skybox_directory\"" << std::endl;
  } else {
    // The inside-out box shows each face's picture on the opposite side, so
    // the pictures are given crosswise: the bottom one in the top's place.
    skybox.reset(new Skybox(d + "/bottom.png", d + "/top.png", d + "/left.png", d + "/right.png", d + "/front.png",
                            d + "/back.png", scene.farPlane - 1));
  }
  std::cout << "==== Skybox loaded" << std::endl;
}

Camera& World::camera() { return scene.camera; }

const float* World::viewMatrix() const { return scene.viewMatrix; }

bool World::isCollidingPoint(const Float3& point) { return worldIndexator->isCollidingPoint(point); }

// Only `to` is tested, not the way to it.
bool World::isCollidingMove(const Float3& from, const Float3& to, Float3& out) {
  const bool colliding = isCollidingPoint(to);
  if (colliding) out = from;
  return colliding;
}

void World::update(const PlayerControls& controls, int64_t frameTime) {
  // Example: a view distance of 1500 puts the far plane at 3000, and draw gives the sky box 2999
  // on a side.
  scene.farPlane = 2 * viewDistance;
  placeLight();
  worldIndexator->drawDistance = viewDistance;
  if (editorMode) editor->updateCamera(frameTime);
  // Every cube type is marked unused before the regions around the camera are maintained, and
  // unused textures are freed only after that.
  cubeTypeManager->markAllUnused();
  // objects is null without a script; the streamer then gets null too, and no object frame is
  // begun or ended.
  if (objects != nullptr) objects->beginFrame();
  streamer.maintainRegions(scene.camera.position, objects);
  textures.freeUnusedTextures();
  if (objects != nullptr) objects->endFrame();
  if (!editorMode && !hideWorld && !editor->isCreationActive) player->move(*this, controls, frameTime);
}

void World::placeLight() {
  Scene3D::Light& light = scene.lights[0];
  const Float3 at = editorMode ? editor->worldPosition(editor->cursor) + lightOffset
                               : player->position() + lightOffset + playerLightLift;
  light.position[0] = at.x();
  light.position[1] = at.y();
  light.position[2] = at.z();
  // The sun stands about 10,900 units away: the slots' default attenuation
  // would leave 6e-5 of its light, and models would show only the global
  // ambient light, a fifth of their ambient colour.
  light.attenuationDistance = 0;
  light.enabled = true;
  glEnable(GL_LIGHT0);
}

void World::placeCamera() {
  if (editorMode) {
    editor->placeCamera();
    return;
  }
  scene.placeCamera(player->position() + cameraTargetLift, player->cameraDistance);
}

void World::draw() {
  // Fog is off for the sky and the player; setFog turns it on for the regions, the editor's
  // drawing and the water, and it is turned off again at the end, so nothing drawn after this pass
  // gets it.
  glDisable(GL_FOG);
  // With the world hidden by a full-screen picture, no 3D is drawn at all.
  if (hideWorld) return;
  if (skybox) {
    const float side = scene.farPlane - 1;
    skybox->size = Float3(side, side, side);
    skybox->draw();
  }
  GLManager::setCurrentColor(Color(255, 255, 255, 255));
  // Lighting is on for the player's model only; the regions and what follows are drawn unlit.
  scene.setLighting(true);
  player->draw();
  scene.setLighting(false);

  // Example: the default view distance of 1500 gives 1100 here, so the fog thickens from 825 to
  // 1100.
  scene.setFog(fogColor, viewDistance - fogShortening);
  worldIndexator->drawDistance = viewDistance;
  streamer.withShadows = drawShadows;
  streamer.drawRegions(scene.camera.position, editorMode, renderUnderWater, painter, objects);
  if (editorMode) editor->draw3D();
  else editor->drawCreation3D();
  if (water) water->drawWater(viewDistance, scene, getTimeMilliseconds());
  glDisable(GL_FOG);
}

void World::draw2D(bool fullscreenSpriteShown, int objectTypeCount) {
  // Set after the 3D pass, so a full-screen picture drawn this frame hides the world from the next
  // frame's draw and stops update from moving the player.
  hideWorld = fullscreenSpriteShown;
  if (!hideWorld && water) water->drawUnderWaterTint(scene.camera.position, GLManager::scene2D->virtualSize);
  GLManager::setCurrentColor(Color(255, 255, 255, 255));
  if (editorMode) editor->draw2D(gameFont, objectTypeCount);
}

void World::onKey(int key, int objectTypeCount) {
  // A dialogue is left with Escape only: "a" may be part of a file name.
  if ((key == 'a' || key == 'A') && !editor->dialogueRunning()) editorMode = !editorMode;
  if (editorMode) editor->onKey(key, objectTypeCount);
  else if (!editor->onKeyWhileOff(key)) player->onKey(key);
}

void World::onMouse(const MouseEvent& event, int objectTypeCount) {
  if (editorMode) editor->onMouse(event, objectTypeCount);
  else if (!editor->onMouseWhileOff(event)) player->onMouse(event, GLManager::windowSize);
}

bool World::editorDialogueOpen() const { return editorMode && editor->dialogueRunning(); }

void World::setViewDistance(float distance) {
  viewDistance = distance;
  std::cout << "View distance: " << distance << std::endl;
}

void World::setReverseMouseY(bool reversed) {
  player->isReverseMouseYCamera = reversed;
  std::cout << "isReverseMouseYCamera: " << (reversed ? 1 : 0) << std::endl;
}

void World::setProgressiveLoading(bool progressive) {
  std::cout << "Set optimizsation world load progressive: " << (progressive ? 1 : 0) << std::endl;
  worldIndexator->progressiveLoading = progressive;
}
