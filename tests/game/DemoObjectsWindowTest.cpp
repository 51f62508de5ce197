// The demo's script objects as the region streaming will run them: the gems
// of game/world.dat, managed and drawn through game/world.lua's type
// functions, frame after frame. Also the gem's model (made by
// tools/object_models): what the tool writes, and faces wound outwards.

#include <gtest/gtest.h>

#include <memory>

#include "src/game/LuaFuncs.h"
#include "src/game/LuaManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/RegionObjects.h"
#include "support/BinaryReader.h"
#include "support/GLManager.h"
#include "support/ObjGeometry.h"
#include "support/ObjReader.h"
#include "support/Scene3D.h"
#include "support/SoundManager.h"
#include "support/SpriteManager.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TestWindow.h"

namespace {

const std::string game = std::string(CUBEWRIGHT_SOURCE_DIR) + "/game";

class DemoObjects : public testing::Test {
 protected:
  void SetUp() override {
    resetTestWindow();
    const std::string bytes = readFile(game + "/world.dat");
    BinaryReader in("world.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    testing::internal::CaptureStdout();
    IndexedWorld::readWorld(in, table);
    inGame.reset(new WorkingDirectory(game));
    sounds.reset(new SoundManager("cubewright"));
    lendDevice(context);
    context.soundManager = sounds.get();
    context.periodDuration = 10000;
    lua = createScriptState(context, "world.lua", scriptApi());
    // There is no world scene here: the start's placing of the player and
    // the camera is left out.
    ASSERT_EQ(0, luaL_dostring(lua, "function setPlayerPosition() end function setCameraAngleAndDistance() end"));
    callScriptFunction(lua, "lua_onInitGame");
  }
  void TearDown() override {
    lua_close(lua);
    sounds.reset();
    inGame.reset();
    testing::internal::GetCapturedStdout();
  }
  // One frame's management of every region, the player at `player`.
  void manageFrame(const Float3& player) {
    const ObjectFrame frame{lua, context, player, GLManager::scene3D->viewMatrix, false};
    context.objectTypes.beginObjectFrame();
    std::vector<MovedObject> moved;
    for (auto& region : table.tableRegions) manageRegionObjects(*region, frame, moved);
    refileMovedObjects(table, moved);
    context.objectTypes.unloadUnusedObjectTypes(lua);
  }
  std::vector<std::shared_ptr<CustomObject>> gems() const {
    std::vector<std::shared_ptr<CustomObject>> all;
    for (const auto& region : table.tableRegions) all.insert(all.end(), region->objects.begin(), region->objects.end());
    return all;
  }

  CubeTypeManager types;
  WorldIndexator table{types, 16.f, 1.f};
  ScriptContext context;
  std::unique_ptr<WorkingDirectory> inGame;
  std::unique_ptr<SoundManager> sounds;
  lua_State* lua = nullptr;
};

TEST_F(DemoObjects, AGemIsCountedOnceWhenThePlayerComesCloseAndRisesAway) {
  EXPECT_EQ(1, callScriptFunctionForNumber(lua, "lua_getNbObjects"));
  const std::vector<std::shared_ptr<CustomObject>> all = gems();
  ASSERT_EQ(6u, all.size());
  const std::shared_ptr<CustomObject> picked = all.front();
  const Float3 start = picked->position;

  const Float3 far(-1000.f, 0.f, -1000.f);
  manageFrame(far);
  EXPECT_EQ(0, context.globalVars.get("gems"));
  for (int frame = 0; frame < 10; ++frame) manageFrame(start);
  EXPECT_EQ(1, context.globalVars.get("gems")) << "counted once";
  // 40 units a second, frames of 10 ms: 0.4 a frame.
  EXPECT_NEAR(start.y() + 4.f, picked->position.y(), 0.01f);
  for (const auto& gem : gems()) {
    if (gem != picked) {
      EXPECT_EQ(0.f, gem->localVariable1) << "the others stay";
    }
  }

  // Drawn where it stands: a camera 10 units before the gem's middle sees it.
  start3DPicture();
  Scene3D& view = *GLManager::scene3D;
  const Float3 other = all.back()->position;
  view.camera.position = other + Float3(0.f, 1.5f, 10.f);
  view.apply();
  const ObjectFrame frame{lua, context, far, view.viewMatrix, false};
  for (auto& region : table.tableRegions) drawRegionObjects(*region, frame);
  EXPECT_EQ(Color(255, 0, 0, 255), readPixel(400, 300));
  EXPECT_EQ(Color(0, 0, 0, 255), readPixel(400, 200));

  // Out of the player's reach the type is unloaded, its model freed; at the
  // end nothing is left.
  manageFrame(far);
  context.objectTypes.unloadAllObjectTypes(lua);
  callScriptFunction(lua, "lua_onUninitGame");
  EXPECT_EQ(0u, context.models.size());
  EXPECT_EQ(0u, context.sprites.size());
}

TEST(DemoObjectModels, TheCommittedGemIsWhatTheToolWritesWithItsFacesOutwards) {
  TempDir out;
  ChildResult result = runProgram({CUBEWRIGHT_OBJECT_MODELS_TOOL, out.path()});
  ASSERT_EQ(0, result.exitCode) << describe(result);
  for (const char* file : {"gem.obj", "objects.mtl"})
    EXPECT_EQ(readFile(game + "/obj_objects/" + file), readFile(out.file(file))) << file;

  ObjModelData gem = glmReadOBJ(game + "/obj_objects/gem.obj");
  glmFacetNormals(gem);
  ASSERT_EQ(8u, gem.triangles.size());
  for (const ObjTriangle& t : gem.triangles) {
    Float3 centre;
    for (int v : t.vindices) centre += gem.vertices[v - 1] * (1.f / 3);
    const Float3 outwards = centre - Float3(0.f, 1.8f, 0.f);  // from the gem's middle
    const Float3& n = gem.facetnorms[t.findex];
    EXPECT_GT(n.x() * outwards.x() + n.y() * outwards.y() + n.z() * outwards.z(), 0.f);
  }
  for (const ObjGroup& group : gem.groups) {
    if (!group.triangles.empty()) {
      EXPECT_EQ("gem", gem.materials.at(group.material).name) << group.name;
    }
  }
}

}  // namespace
