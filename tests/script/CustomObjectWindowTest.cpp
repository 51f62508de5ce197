// Drawing a script object in a real window: its type's lua_draw draws at the
// object's place in the camera's view, the editor's marker shows only while
// the editor is on, and the model-view matrix and the current object are as
// they were afterwards.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "src/script/CustomObject.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TestWindow.h"

namespace {

const Color red(255, 0, 0, 255), black(0, 0, 0, 255);

std::vector<float> modelView() {
  std::vector<float> matrix(16);
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
  return matrix;
}

// Whether row y holds `colour` anywhere from x0 to x1.
bool colourInRow(const Color& colour, int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x)
    if (readPixel(x, y) == colour) return true;
  return false;
}

class CustomObjectDrawing : public ScriptWindowTest {
 protected:
  void SetUp() override {
    ScriptWindowTest::SetUp();
    testing::internal::CaptureStdout();
    start("function lua_load_0() cube = load3DModel('cube.obj') end\n"
          "function lua_draw_0() draw3DModel(cube) end\n"
          "function lua_load_1() end\n"
          "function lua_draw_1() end\n");
  }
  void TearDown() override {
    testing::internal::GetCapturedStdout();
    ScriptWindowTest::TearDown();
  }
  ObjectFrame frame(bool editorMode) {
    return {lua, context, Float3(), GLManager::scene3D->viewMatrix, editorMode};
  }
};

TEST_F(CustomObjectDrawing, TheTypeDrawsAtTheObjectAndTheMatrixComesBack) {
  auto managedLast = std::make_shared<CustomObject>(Float3(), 1);
  context.currentObject = managedLast;
  CustomObject object(Float3(5.f, 0.f, -10.f), 0);
  start3DPicture();
  glTranslatef(1, 2, 3);  // whatever the caller had
  const std::vector<float> before = modelView();
  object.draw(frame(false));
  EXPECT_EQ(before, modelView());
  EXPECT_EQ(red, readPixel(555, 300)) << "the cube 5 units right of the centre";
  EXPECT_EQ(black, readPixel(400, 300));
  EXPECT_EQ(managedLast, context.currentObject.lock());
  EXPECT_EQ((std::vector<uint8_t>{ObjectTypes::LOADED}), context.objectTypes.customObjectIsUsed)
      << "loaded by the draw, not managed";
}

// The marker is a wire box of edge 5 around the object: 10 units ahead, its
// front vertical edges cross the centre row at x = 400 +- 100.
TEST_F(CustomObjectDrawing, TheEditorMarkerShowsOnlyWhileTheEditorIsOn) {
  CustomObject object(Float3(0.f, 0.f, -10.f), 1);
  for (bool editorMode : {false, true}) {
    SCOPED_TRACE(editorMode ? "editor on" : "editor off");
    start3DPicture();
    object.draw(frame(editorMode));
    EXPECT_EQ(editorMode, colourInRow(red, 497, 503, 300));
    EXPECT_EQ(editorMode, colourInRow(red, 297, 303, 300));
    EXPECT_FALSE(colourInRow(red, 380, 420, 300)) << "a wire box, not a filled one";
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  }
}

}  // namespace
