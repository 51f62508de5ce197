// Where "draw3DModel" draws after the drawing-position functions, read back
// from the window: a cube of edge 2 seen from the origin along -z.

#include <gtest/gtest.h>

#include <memory>

#include "src/script/CustomObject.h"
#include "tests/common/ScriptTesting.h"
#include "tests/common/TestWindow.h"

namespace {

const Color red(255, 0, 0, 255), black(0, 0, 0, 255);

class PositionBindings : public ScriptWindowTest {
 protected:
  void SetUp() override {
    ScriptWindowTest::SetUp();
    testing::internal::CaptureStdout();
    start("cube = load3DModel('cube.obj')");
  }
  void TearDown() override {
    run("unload3DModel(cube)");
    testing::internal::GetCapturedStdout();
    ScriptWindowTest::TearDown();
  }
  // Draws `code` on a fresh 3D picture and tells where the cube landed:
  // `inside` must show it, `outside` must not.
  void expectCube(const std::string& code, Int2 inside, Int2 outside) {
    start3DPicture();
    run(code);
    EXPECT_EQ(red, readPixel(inside.x(), inside.y())) << code << " at " << inside.x() << ", " << inside.y();
    EXPECT_EQ(black, readPixel(outside.x(), outside.y())) << code << " at " << outside.x() << ", " << outside.y();
  }
};

// A cube 10 units ahead covers the window's centre (400, 300) with about 30
// pixels to each side; 5 units to the right it covers x = 509 to 600.
TEST_F(PositionBindings, Draw3DModelDrawsWhereThePositionFunctionsPutIt) {
  const Int2 centre(400, 300), right(555, 300), up(400, 145), down(400, 455);
  const struct {
    const char* code;
    Int2 inside, outside;
  } cases[] = {
      {"setCurrentPosition(0, 0, -10) draw3DModel(cube)", centre, right},
      {"setCurrentPosition(5, 0, -10) draw3DModel(cube)", right, centre},
      // Moves add up from the current position, and each setCurrentPosition starts afresh.
      {"setCurrentPosition(0, 0, -10) move3DPosition(2, 0, 0) move3DPosition(3, 0, 0) draw3DModel(cube)", right,
       centre},
      {"move3DPosition(50, 0, 0) setCurrentPosition(0, 5, -10) draw3DModel(cube)", up, centre},
      // About z: the cube's x axis turns to y.
      {"setCurrentPosition(0, 0, -10) rotatePosition(0, 0, 90) move3DPosition(5, 0, 0) draw3DModel(cube)", up,
       right},
      // About x, then y: (0, 0, 5) turned by 90 about y is (5, 0, 0), which x
      // leaves alone; in the other order it would be (0, -5, 0).
      {"setCurrentPosition(0, 0, -10) rotatePosition(90, 90, 0) move3DPosition(0, 0, 5) draw3DModel(cube)", right,
       down},
  };
  for (const auto& c : cases) expectCube(c.code, c.inside, c.outside);
}

// setCurrentObjectPosition moves the current object and draws where it went.
TEST_F(PositionBindings, SetCurrentObjectPositionMovesTheObjectAndTheDrawing) {
  auto object = std::make_shared<CustomObject>(Float3(0.f, 0.f, -10.f), 0);
  context.currentObject = object;
  expectCube("move3DPosition(0, 0, -10) setCurrentObjectPosition(5, 0, -10) draw3DModel(cube)", Int2(555, 300),
             Int2(400, 300));
  EXPECT_EQ(Float3(5.f, 0.f, -10.f), object->position);
  run("x, y, z = getCurrentObjectPosition()");
  EXPECT_EQ(5, globalNumber(lua, "x"));
  EXPECT_EQ(-10, globalNumber(lua, "z"));
}

}  // namespace
