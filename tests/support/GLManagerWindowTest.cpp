/*
 * Checks the game's window layer against a live X display: the GL state the window opens with, the
 * extension list written at start, frame pacing in endFrame, resizing, full-screen switching,
 * mouse events and closing. Most tests share one window that the Window fixture resets before each
 * test. Tests named Alone or Closing either return early when ranInOwnProcess() says so, or rerun
 * themselves in a child through runTestAlone and judge its exit code and output, because they
 * create or destroy the device manager or end the process. Window changes are made with xdotool
 * and observed by pumping frames until GLManager's static state shows them.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <unistd.h>

#include <sstream>

#include "support/DeviceManager.h"
#include "support/KeyboardManager.h"
#include "support/Scene2D.h"
#include "support/Scene3D.h"
#include "tests/common/HandClock.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestWindow.h"

// Lets gtest print a MouseEvent when a comparison of event vectors fails, as its coordinates,
// button and kind.
std::ostream& operator<<(std::ostream& out, const MouseEvent& e) {
  return out << "(" << e.x << ", " << e.y << ", button " << e.button << ", kind " << e.kind << ")";
}

namespace {

// Tests below change the window's size, its mode and its 2D view, so each starts from
// resetTestWindow.
class Window : public testing::Test {
 protected:
  void SetUp() override { resetTestWindow(); }
};

TEST(WindowAlone, OpensWithTheFixedStateAndTheViews) {
  // Returns at once when ranInOwnProcess() is true; otherwise the test checks the shared window as
  // ensureTestWindow leaves it.
  if (ranInOwnProcess()) return;
  ensureTestWindow();
  EXPECT_EQ(Int2(800, 600), GLManager::windowSize);
  EXPECT_EQ(deviceManager, static_cast<GLManager*>(deviceManager));
  ASSERT_NE(nullptr, GLManager::keyboardManager);
  EXPECT_EQ(GLManager::keyboardManager, KeyboardManager::instance);
  EXPECT_EQ(Int2(800, 600), GLManager::scene2D->virtualSize);
  EXPECT_FALSE(GLManager::isFullscreen);
  EXPECT_TRUE(deviceManager->config.ints.empty() && deviceManager->config.strings.empty());

  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint source = 0, destination = 0, alphaFunction = 0, polygonModes[2] = {0, 0};
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  EXPECT_EQ(GL_SRC_ALPHA, source);
  EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, destination);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunction);
  GLfloat alphaReference = 0;
  glGetFloatv(GL_ALPHA_TEST_REF, &alphaReference);
  EXPECT_EQ(GL_GREATER, alphaFunction);
  EXPECT_FLOAT_EQ(0.1f, alphaReference);
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  // GL_POLYGON_MODE gives the front mode then the back mode, so index 1 is the back faces.
  EXPECT_EQ(GL_POINT, polygonModes[1]) << "back faces as points";
  for (GLenum capability : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_CULL_FACE, GL_MULTISAMPLE})
    EXPECT_TRUE(glIsEnabled(capability)) << capability;
  EXPECT_NE(nullptr, glewGetString(GLEW_VERSION)) << "GLEW is initialised";
  GLint sampleBuffers = 0, samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_SAMPLES, &samples);
  // The shared window is expected to have one sample buffer holding more than one sample.
  EXPECT_EQ(1, sampleBuffers) << "multisampled by default";
  EXPECT_GT(samples, 1);
}

// Creates a device manager directly with an extra false argument and expects no sample buffers and
// GL_MULTISAMPLE off, while clearing and reading back still work.
TEST(WindowAlone, WithoutMultisamplingTheWindowHasNoSampleBuffers) {
  if (ranInOwnProcess()) return;
  TempDir folder;  // for extensions.txt
  // Creation runs inside the temporary folder, so the extension list it writes lands there and not
  // in the test's own working directory.
  WorkingDirectory inFolder(folder.path());
  DeviceManager::create("cubewright", testWindowTitle(), 800, 600, false, false);
  GLint sampleBuffers = -1;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  EXPECT_EQ(0, sampleBuffers);
  EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
  GLManager::clearScreen(Color(1, 2, 3, 255));
  EXPECT_EQ(Color(1, 2, 3, 255), readPixel(10, 10)) << "the window draws as usual";
}

TEST_F(Window, ExtensionListIsOneLineWithoutLineEnd) {
  // The file must equal "supported:" plus the driver's GL_EXTENSIONS string plus " :", and with no
  // '\n' anywhere the whole list is one line without an ending.
  std::string text = readFile(testWindowDirectory() + "/extensions.txt");
  std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  EXPECT_EQ("supported:" + extensions + " :", text);
  EXPECT_EQ(std::string::npos, text.find('\n'));
}

// A game folder may hold a symbolic link named extensions.txt: the list is
// never written through it, and the start goes on.
TEST(WindowAlone, TheExtensionListIsNeverWrittenThroughALink) {
  if (ranInOwnProcess()) return;
  TempDir outside, folder;
  const std::string target = outside.write("target.txt", "keep");
  // The link's target sits in a separate folder, so a write through the link would replace "keep"
  // and show in the check below.
  ASSERT_EQ(0, symlink(target.c_str(), folder.file("extensions.txt").c_str()));
  WorkingDirectory inFolder(folder.path());
  // Standard output is captured to find the notice printed when the list is skipped; the start
  // carries on instead of stopping.
  testing::internal::CaptureStdout();
  DeviceManager::create("cubewright", "", 800, 600, false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("keep", readFile(target));
  EXPECT_NE(std::string::npos, out.find("The extension list was not written (cannot replace 'extensions.txt': it "
                                        "is not a regular file).\n"))
      << out;
  // The manager this test made is destroyed so the process ends without it.
  DeviceManager::destroy();
}

TEST_F(Window, FirstFrameCountsAsTheLongestPeriod) {
  // The first endFrame measures from a mark of 0, so the cap applies.
  EXPECT_EQ(200000, firstFramePeriod());
  // After that capped first frame, a normal frame's period lies strictly between 0 and the cap.
  GLManager::endFrame();
  EXPECT_GT(GLManager::periodDuration, 0);
  EXPECT_LT(GLManager::periodDuration, 200000);
}

// With a hand-driven clock, deadline and last mark at 1000000 and now at 1003000, the expected
// single sleep of 7000 is the gap from 1003000 to 1010000, and the period both returned and stored
// is 10000.
TEST_F(Window, EndFramePacesAndMeasuresOnItsPacerAndReturnsThePeriod) {
  const FramePacer realPacer = GLManager::framePacer;
  GLManager::framePacer = FramePacer(hand_clock::clock, hand_clock::sleep);
  GLManager::framePacer.deadline = GLManager::framePacer.lastFrameMark = 1000000;
  hand_clock::now = 1003000;  // a frame of 3 ms of work
  hand_clock::sleeps.clear();
  const int64_t period = GLManager::endFrame();
  // The real pacer goes back before the checks, so later tests pace on the real clock whatever
  // this test's outcome.
  GLManager::framePacer = realPacer;
  EXPECT_EQ(std::vector<int64_t>{7000}, hand_clock::sleeps);
  EXPECT_EQ(10000, period);
  EXPECT_EQ(10000, GLManager::periodDuration);
}

TEST_F(Window, EndFrameLeavesWhiteColourRasterAtBottomLeftAndByteAlignment) {
  // A non-white colour and a 4-byte unpack alignment are set first, so the checks show that
  // endFrame itself resets colour, raster position and alignment.
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GLManager::endFrame();
  EXPECT_EQ(Color(255, 255, 255, 255), GLManager::getCurrentColor());
  GLfloat raster[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  EXPECT_FLOAT_EQ(0, raster[0]);
  EXPECT_FLOAT_EQ(0, raster[1]) << "2D y = window height is the bottom row";
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(1, alignment);
}

TEST_F(Window, ClearScreenAndCurrentColour) {
  GLManager::clearScreen(Color(255, 128, 0, 255));
  EXPECT_EQ(Color(255, 128, 0, 255), readPixel(0, 0));
  // (0, 0) and (799, 599) are opposite corners of the 800 x 600 window, so the clear covers the
  // whole surface.
  EXPECT_EQ(Color(255, 128, 0, 255), readPixel(799, 599));
  GLfloat depth = 0;
  glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_FLOAT_EQ(1, depth) << "the depth buffer is cleared too";
  // Components are multiplied by 255 and truncated: 0.5 gives 127, not 128.
  glColor4f(0.5f, 1, 0, 0.2f);
  // 0.2 * 255 is exactly 51, so alpha keeps its value while red truncates from 127.5.
  EXPECT_EQ(Color(127, 255, 0, 51), GLManager::getCurrentColor());
}

// Everything printed on standard output while `body` runs.
std::string printedBy(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

TEST_F(Window, ResizeIsNoticedOnceAtTheNextEndFrame) {
  xdotool({"windowsize", testWindowId(), "1024", "768"});
  std::string printed;
  // Frames are ended, at most 300, until the new size arrives; three more follow, and over all of
  // them exactly one Rescaling line must appear, so the change is reported once and not every
  // frame.
  for (int frame = 0; frame < 300 && GLManager::windowSize != Int2(1024, 768); ++frame)
    printed += printedBy([] { GLManager::endFrame(); });
  ASSERT_EQ(Int2(1024, 768), GLManager::windowSize);
  printed += printedBy([] {
    for (int i = 0; i < 3; ++i) GLManager::endFrame();
  });
  EXPECT_EQ("Rescaling to (1024,768)\n", printed);
  EXPECT_EQ(Int2(1024, 768), GLManager::scene2D->windowSize);
  EXPECT_EQ(Int2(1024, 768), GLManager::scene2D->virtualSize) << "the 2D view follows the window";
  // The 3D view takes the new aspect, 1024 / 768, about 1.333.
  EXPECT_FLOAT_EQ(1024.f / 768.f, GLManager::scene3D->aspect);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(1024, viewport[2]);
  EXPECT_EQ(768, viewport[3]);
}

TEST_F(Window, ResizeKeepsTheVirtualSizeOfAViewThatDoesNotFollow) {
  GLManager::scene2D->followWindow = false;
  GLManager::scene2D->virtualSize = Int2(640, 480);
  xdotool({"windowsize", testWindowId(), "1280", "600"});
  ASSERT_TRUE(pumpUntil([] { return GLManager::windowSize == Int2(1280, 600); }));
  EXPECT_EQ(Int2(640, 480), GLManager::scene2D->virtualSize);
  EXPECT_FLOAT_EQ(0.5f, GLManager::scene2D->scaleX);
  EXPECT_FLOAT_EQ(0.8f, GLManager::scene2D->scaleY);
}

TEST_F(Window, AWindowWithoutAreaKeepsTheLastUsableSize) {
  std::string printed = printedBy([] {
    // checkWindowSize is called directly: any size with a side of 0 is ignored without a line,
    // leaving 800 x 600 in place.
    GLManager::checkWindowSize(0, 600);
    GLManager::checkWindowSize(800, 0);
    GLManager::checkWindowSize(0, 0);
  });
  EXPECT_EQ("", printed);
  EXPECT_EQ(Int2(800, 600), GLManager::windowSize);
  EXPECT_EQ(Int2(800, 600), GLManager::scene2D->windowSize);
  printed = printedBy([] { GLManager::checkWindowSize(640, 600); });
  EXPECT_EQ("Rescaling to (640,600)\n", printed) << "a window with area again is adopted";
  // The recorded size goes back to the usual 800 x 600.
  GLManager::checkWindowSize(800, 600);
}

TEST_F(Window, FullScreenCoversTheScreenAndWindowedModeComesBackAt10And10) {
  auto geometry = [] { return xdotool({"getwindowgeometry", testWindowId()}).out; };
  // The second round starts from the windowed position (10, 10), so both switches are checked from
  // each starting place.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "from where the window opened" : "from (10, 10)");
    std::string printed = printedBy([] { GLManager::setFullscreenMode(800, 600); });
    EXPECT_EQ("Set to fullscreen mode 800x600\nFound window handle\n", printed);
    // The screen keeps its mode (Xvfb's 1024 x 768): the window covers it, from its corner.
    ASSERT_TRUE(pumpUntil([] { return GLManager::windowSize == Int2(1024, 768); }));
    EXPECT_NE(std::string::npos, geometry().find("Position: 0,0 ")) << geometry();
    printedBy([] { GLManager::setFullscreenMode(640, 480); });  // already full screen: it stays so
    // Five frames are pumped with a condition that never holds, only to give a size change time to
    // arrive if one were coming.
    pumpUntil([] { return false; }, 5);
    EXPECT_EQ(Int2(1024, 768), GLManager::windowSize);

    printed = printedBy([] { GLManager::setWindowedMode(800, 600); });
    EXPECT_EQ("Set to windowed mode 800x600\nFound window handle\n", printed);
    ASSERT_TRUE(pumpUntil([] { return GLManager::windowSize == Int2(800, 600); }));
    // Windowed mode puts the window back at (10, 10), read from xdotool's geometry text.
    EXPECT_NE(std::string::npos, geometry().find("Position: 10,10")) << geometry();
  }
}

// Drives the real pointer through xdotool and collects the events GLManager reports; TearDown
// releases buttons 1 to 3 so a failed test never leaves one held for the next.
class Mouse : public Window {
 protected:
  // Runs xdotool with `args`, if any (the window id follows "--window"), and
  // gathers the mouse events of the following frames until `count` have arrived.
  std::vector<MouseEvent> act(std::vector<std::string> args, size_t count) {
    // "ID" in the arguments becomes the test window's id before the call.
    for (std::string& arg : args)
      if (arg == "ID") arg = testWindowId();
    // An empty list sends nothing and only pumps frames, which is how a warp made by the game is
    // observed.
    if (!args.empty()) xdotool(args);
    std::vector<MouseEvent> events;
    pumpUntil([&] {
      // mouseEvents holds only the last pump's events, so they are appended every frame rather
      // than read once at the end.
      events.insert(events.end(), GLManager::mouseEvents.begin(), GLManager::mouseEvents.end());
      return events.size() >= count;
    });
    return events;
  }
  void TearDown() override { xdotool({"mouseup", "1", "mouseup", "2", "mouseup", "3"}); }
};

TEST_F(Mouse, ButtonsAndMotionArriveAsEventsInWindowPixels) {
  // The pointer starts elsewhere, so the move to (100, 50) is a real motion and yields exactly one
  // event.
  act({"mousemove", "--window", "ID", "300", "200"}, 1);
  using V = std::vector<MouseEvent>;
  // Motion with no button held reports button -1 and MOUSE_MOVED, in window pixels.
  EXPECT_EQ(V({{100, 50, -1, MOUSE_MOVED}}), act({"mousemove", "--window", "ID", "100", "50"}, 1));
  EXPECT_EQ(Int2(100, 50), GLManager::mousePosition);

  // A button event never moves the pointer position: only motion does.
  GLManager::mousePosition = Int2(-7, -7);
  // X button 1 arrives as button 0, at the last motion's coordinates.
  EXPECT_EQ(V({{100, 50, 0, MOUSE_PRESSED}}), act({"mousedown", "1"}, 1));
  EXPECT_TRUE(GLManager::mouseButtons[0]);
  EXPECT_EQ(Int2(-7, -7), GLManager::mousePosition);

  // With button 0 held, motion is reported as MOUSE_DRAGGED instead of MOUSE_MOVED.
  EXPECT_EQ(V({{120, 60, -1, MOUSE_DRAGGED}}), act({"mousemove", "--window", "ID", "120", "60"}, 1));
  EXPECT_EQ(Int2(120, 60), GLManager::mousePosition);
  EXPECT_EQ(V({{120, 60, 0, MOUSE_RELEASED}}), act({"mouseup", "1"}, 1));
  EXPECT_FALSE(GLManager::mouseButtons[0]);

  // X buttons 2 and 3 are the middle and right buttons.
  EXPECT_EQ(V({{120, 60, 2, MOUSE_PRESSED}}), act({"mousedown", "3"}, 1));
  EXPECT_TRUE(GLManager::mouseButtons[2]);
  // X button 2 is index 1 and X button 3 index 2, so the order of presses here checks each mapping
  // separately.
  EXPECT_EQ(V({{120, 60, 1, MOUSE_PRESSED}}), act({"mousedown", "2"}, 1));
  EXPECT_TRUE(GLManager::mouseButtons[1]);
  // Both releases are awaited as two events before the state is checked.
  act({"mouseup", "3", "mouseup", "2"}, 2);
  EXPECT_FALSE(GLManager::mouseButtons[1] || GLManager::mouseButtons[2]);

  // A wheel step is button 3, pressed and released at once.
  EXPECT_EQ(V({{120, 60, 3, MOUSE_PRESSED}, {120, 60, 3, MOUSE_RELEASED}}), act({"click", "4"}, 2));
  // One more frame with no input leaves mouseEvents empty.
  GLManager::endFrame();
  EXPECT_TRUE(GLManager::mouseEvents.empty()) << "the list holds only the last pump's events";
}

// The player re-centres the pointer after every look around: the warp
// arrives as a motion to the window pixel asked for.
TEST_F(Mouse, WarpMovesThePointerToAWindowPixel) {
  // The pointer is moved away from (400, 300) first, so the warp is a real change.
  act({"mousemove", "--window", "ID", "100", "50"}, 1);
  GLManager::warpPointer(400, 300);
  EXPECT_EQ(std::vector<MouseEvent>({{400, 300, -1, MOUSE_MOVED}}), act({}, 1));
  EXPECT_EQ(Int2(400, 300), GLManager::mousePosition);
  // Warping again to where the pointer is reports nothing, so that
  // re-centring after that motion does not feed itself a motion every frame.
  GLManager::warpPointer(400, 300);
  EXPECT_TRUE(act({}, 1).empty());
}

// With followWindow false and a 640 x 480 view on the 800 x 600 window, apply sets scale 0.8; the
// event keeps window pixels (400, 300) while mousePosition is in view units, 400 * 0.8 = 320 and
// 300 * 0.8 = 240.
TEST_F(Mouse, PositionIsScaledWhenTheViewDoesNotFollowTheWindow) {
  GLManager::scene2D->followWindow = false;
  GLManager::scene2D->virtualSize = Int2(640, 480);
  GLManager::scene2D->apply();
  EXPECT_FLOAT_EQ(0.8f, GLManager::scene2D->scaleX);
  act({"mousemove", "--window", "ID", "10", "10"}, 1);
  EXPECT_EQ(std::vector<MouseEvent>({{400, 300, -1, MOUSE_MOVED}}),
            act({"mousemove", "--window", "ID", "400", "300"}, 1));
  EXPECT_EQ(Int2(320, 240), GLManager::mousePosition);
}

TEST(DeviceManagerAlone, ASecondDeviceManagerIsFatal) {
  // The parent reruns this test in a child, which makes a second device manager over the test
  // window; the child must exit with code 1 and report the failed condition deviceManager == NULL.
  if (!runningAlone()) {
    ChildResult result = runTestAlone("DeviceManagerAlone.ASecondDeviceManagerIsFatal");
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.err.find("\nCondition: deviceManager == NULL\n")) << result.err;
    return;
  }
  ensureTestWindow();
  DeviceManager::create("cubewright", "", 800, 600, false);
}

// Closes the window the way `how` says, then does what the game does on
// quit: finishes the frame, shuts down and exits normally.
void closeAndShutDown(const std::function<void()>& how) {
  ensureTestWindow();
  how();
  // Waits at most 200 frames for closeRequested to be set.
  ASSERT_TRUE(pumpUntil([] { return GLManager::closeRequested; }, 200)) << "the close is noticed";
  // The rest of the frame and a few more: drawing and ending frames do nothing.
  GLManager::clearScreen(Color(0, 0, 0, 255));
  GLManager::scene3D->apply();
  GLManager::scene2D->apply();
  for (int i = 0; i < 3; ++i) GLManager::endFrame();
  // A mode switch after the close still prints its mode line but finds no window handle, which
  // expectCleanShutdown checks.
  GLManager::setWindowedMode(800, 600);
  DeviceManager::destroy();
  // destroy leaves both the device manager and the 2D scene null.
  EXPECT_EQ(nullptr, deviceManager);
  EXPECT_EQ(nullptr, GLManager::scene2D);
  // This line on standard output shows the parent that the child got through every step.
  std::cout << "shut down cleanly" << std::endl;
}

void expectCleanShutdown(const std::string& testName) {
  // The child must exit with 0, print the windowed-mode line but no "Found window handle", print
  // its closing mark, and write nothing on standard error.
  ChildResult result = runTestAlone(testName);
  EXPECT_EQ(0, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.out.find("Set to windowed mode 800x600\n")) << result.out;
  EXPECT_EQ(std::string::npos, result.out.find("Found window handle")) << "there is no window left to place";
  EXPECT_NE(std::string::npos, result.out.find("shut down cleanly")) << describe(result);
  EXPECT_EQ("", result.err);
}

TEST(WindowClosing, ClosingFromTheDesktopEndsLikeQuit) {
  if (!runningAlone()) return expectCleanShutdown("WindowClosing.ClosingFromTheDesktopEndsLikeQuit");
  // The close arrives as the desktop's request to the window.
  closeAndShutDown([] { sendCloseRequest(testWindowId()); });
}

TEST(WindowClosing, AWindowDestroyedByAnotherProgramEndsLikeQuit) {
  if (!runningAlone()) return expectCleanShutdown("WindowClosing.AWindowDestroyedByAnotherProgramEndsLikeQuit");
  // xdotool windowclose destroys the window from outside, rather than asking it to close.
  closeAndShutDown([] { xdotool({"windowclose", testWindowId()}); });
}

}  // namespace
