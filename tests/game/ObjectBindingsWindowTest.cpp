// The model functions in a real window (loading a model compiles its
// drawing): frames and durations, animation speed, playing, unloading, and
// what ends the program.

#include <gtest/gtest.h>

#include <cstdlib>

#include "src/game/LuaManager.h"
#include "support/ModelCache.h"
#include "tests/common/ModelTesting.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TestWindow.h"

namespace {

// Fixture for model tests in a real window. It captures standard output for the whole test, and
// cacheEntry reads the model cache so tests can check use counts after loads and unloads.
class ObjectBindings : public ScriptWindowTest {
 protected:
  void SetUp() override {
    ScriptWindowTest::SetUp();
    // A second file gives animated models distinct frames and lets the cache hold two separate
    // entries.
    dir.write("cube2.obj", cubeLines());
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    // Ends the capture started in SetUp, so the next test can begin its own.
    testing::internal::GetCapturedStdout();
    ScriptWindowTest::TearDown();
  }
  const ModelElement* cacheEntry(const std::string& file) const {
    // Linear search by file name. The tests rely on a null result once an entry's last use has
    // been released.
    for (const ModelElement& element : context.modelCache->elements)
      if (element.filename == file) return &element;
    return nullptr;
  }
};

TEST_F(ObjectBindings, ModelsHaveTheirFramesAndTruncatedFrameDurations) {
  start("");
  // Frame durations are truncated, not rounded: 99.9 becomes 99. A model loaded without a duration
  // gets 500.
  run("one = load3DModel('cube.obj')\n"
      "anim = load3DModelAnimated(99.9, 'cube.obj', 'cube2.obj', 'cube.obj')\n"
      "quarter = load3DModelAnimated(250, 'cube.obj')");
  const struct {
    const char* name;
    size_t frames;
    int frameDuration;
  } loaded[] = {{"one", 1, 500}, {"anim", 3, 99}, {"quarter", 1, 250}};
  for (const auto& m : loaded) {
    EXPECT_EQ(m.frames, model(m.name).frames.size()) << m.name;
    EXPECT_EQ(m.frameDuration, model(m.name).frameDuration) << m.name;
    EXPECT_TRUE(model(m.name).playing) << m.name;
  }
  ASSERT_NE(nullptr, cacheEntry("cube.obj"));
  // The count is 4 because cube.obj is used by one, by two frames of anim and by quarter: 1 + 2 +
  // 1.
  EXPECT_EQ(4, cacheEntry("cube.obj")->nbUses) << "every frame of the same file shares its cache entry";
  EXPECT_EQ(1.f, cacheEntry("cube.obj")->scale);

  // Unloading frees the model and its handle for good; the cache lets go of its frames.
  run("unload3DModel(anim) unload3DModel(quarter)");
  EXPECT_EQ(1u, context.models.size());
  // Unloading anim and quarter releases three uses of cube.obj, so 4 - 3 leaves 1. They also
  // release cube2.obj's only use, which removes that entry.
  EXPECT_EQ(1, cacheEntry("cube.obj")->nbUses);
  EXPECT_EQ(nullptr, cacheEntry("cube2.obj"));
  run("unload3DModel(one)");
  EXPECT_EQ(nullptr, cacheEntry("cube.obj"));
}

TEST_F(ObjectBindings, SpeedSetsTheFrameDurationAndPlayingIsSwitched) {
  start("m = load3DModelAnimated(500, 'cube.obj', 'cube2.obj')");
  const struct {
    const char* speed;
    int frameDuration;
  } speeds[] = {{"100", 1000}, {"1000", 100}, {"3", 33333}, {"'7'", 14285}, {"0.3", 333333}, {"1e9", 0}};
  for (const auto& s : speeds) {
    run(std::string("setModelAnimationSpeed(m, ") + s.speed + ")");
    EXPECT_EQ(s.frameDuration, model("m").frameDuration) << s.speed;
  }
  run("stopModelAnimation(m)");
  EXPECT_FALSE(model("m").playing);
  run("startModelAnimation(m)");
  EXPECT_TRUE(model("m").playing);
  run("unload3DModel(m)");
}

// What ends the program: a released model, a speed that gives no frame
// duration, models left when the script ends. Each case in a process of its own.
TEST(ObjectBindingsAlone, BadModelCallsEndWithTheReportNamingTheFunction) {
  // The test runs itself again: without the variable it is the parent that starts one child per
  // case, and with it set it is a child running one call.
  const char* call = std::getenv("CUBEWRIGHT_MODEL_CALL");
  if (call == nullptr) {
    const struct {
      const char* call;
      const char* condition;  // null for none
      const char* message;
    } cases[] = {
        {"draw3DModel(gone)", nullptr, "draw3DModel: argument 1 is not a live model"},
        {"unload3DModel(gone)", nullptr, "unload3DModel: argument 1 is not a live model"},
        {"setModelAnimationSpeed(m, 0)", "speed > 0 && std::isfinite(speed)",
         "setModelAnimationSpeed: speed 0 is not a positive finite number"},
        {"setModelAnimationSpeed(m, -2.5)", "speed > 0 && std::isfinite(speed)",
         "setModelAnimationSpeed: speed -2.5 is not a positive finite number"},
        {"setModelAnimationSpeed(m, 0/0)", "speed > 0 && std::isfinite(speed)",
         "setModelAnimationSpeed: speed nan is not a positive finite number"},
        {"setModelAnimationSpeed(m, 1/0)", "speed > 0 && std::isfinite(speed)",
         "setModelAnimationSpeed: speed inf is not a positive finite number"},
        {"setModelAnimationSpeed(m, 1e-5)", nullptr,
         "setModelAnimationSpeed: speed 1e-05 makes frames of 10000000"},
        {"leave", "models.size() == 0",
         "the script ended holding 2 models that unload3DModel did not free: 'cube.obj' 'cube2.obj'"},
    };
    for (const auto& c : cases) {
      // Each case runs only this test, in a new process, with the variable naming the call. The
      // process must end with exit code 1 and print the report on standard error.
      ChildResult result = runTestAlone("ObjectBindingsAlone.BadModelCallsEndWithTheReportNamingTheFunction",
                                        {std::string("CUBEWRIGHT_MODEL_CALL=") + c.call});
      SCOPED_TRACE(c.call);
      EXPECT_EQ(1, result.exitCode) << describe(result);
      // Calls on a dead handle have no condition line to check, so only their message is matched.
      if (c.condition != nullptr) {
        EXPECT_NE(std::string::npos, result.err.find(std::string("\nCondition: ") + c.condition + "\n")) << result.err;
      }
      EXPECT_NE(std::string::npos, result.err.find(std::string("\nMessage: ") + c.message)) << result.err;
    }
    // The parent stops here; the window, game directory and script below are set up only in
    // children.
    return;
  }
  resetTestWindow();
  TempDir game;
  game.write("cube.obj", cubeLines());
  game.write("cube2.obj", cubeLines());
  // Changing into the game directory lets the script load both cubes by their bare names.
  WorkingDirectory inGame(game.path());
  ScriptContext context;
  lendDevice(context);
  lua_State* lua = createScriptState(
      context,
      game.write("world.lua", "gone = load3DModel('cube.obj') unload3DModel(gone)\n"
                              "m = load3DModel('cube.obj') n = load3DModel('cube2.obj')\n"),
      scriptApiForTests());
  if (std::string(call) == "leave") context.checkNoModelsLeft();
  else runChunk(lua, call);
  // Reaching this line means the call returned instead of ending the process, so the child records
  // a failure.
  ADD_FAILURE() << call << " went on";
}

}  // namespace
