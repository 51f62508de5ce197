/*
 * Checks device-side pieces: the millisecond clock's starting value, DeviceManager's fatal
 * failures (run in child processes), and KeyboardManager's start state and special-key table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/DeviceManager.h"
#include "support/KeyboardManager.h"
#include "tests/common/ChildProcess.h"

namespace {

TEST(TimeMilliseconds, CountsFromTheStartOfTheFirstCallsSecond) {
  ChildResult result = runInChild([] {
    int first = getTimeMilliseconds();
    int later = getTimeMilliseconds();
    // Distinct exit codes let the message on the check below tell the two failures apart.
    if (first < 0 || first > 999) _exit(2);
    if (later < first) _exit(3);
  });
  EXPECT_EQ(0, result.exitCode) << "2: first call outside 0..999, 3: the clock went back";
}

TEST(DeviceManager, DestroyingNoneIsFatal) {
  ChildResult result = runInChild([] { DeviceManager::destroy(); });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("\nCondition: deviceManager != NULL\n")) << result.err;
}

TEST(DeviceManager, NoDisplayIsFatalWithAClearMessage) {
  ChildResult result = runInChild([] {
    unsetenv("DISPLAY");
    // With no display named, create must end the process with freeglut's message rather than carry
    // on.
    DeviceManager::create("cubewright", "", 800, 600, false);
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("\nMessage: freeglut: failed to open display")) << result.err;
}

TEST(KeyboardManager, StartsWithAllKeysUpAndKnowsTheSpecialKeys) {
  KeyboardManager keyboard;
  // Constructing a keyboard makes it the current instance.
  EXPECT_EQ(&keyboard, KeyboardManager::instance);
  for (bool held : keyboard.keys) EXPECT_FALSE(held);
  EXPECT_TRUE(keyboard.keysPressed.empty());
  // freeglut's numbers: F1..F12 are 1..12, left/up/right/down 100..103, page up/down 104/105.
  const struct {
    int glutKey, code;
  } table[] = {{1, 256}, {12, 267}, {100, 29}, {101, 30}, {102, 28}, {103, 31}, {104, 33}, {105, 34},
               {106, -1}, {107, -1}, {108, -1}, {0, -1}, {13, -1}};
  // Keys outside the table's mapped range, such as 106 to 108, 0 and 13, give -1.
  for (const auto& key : table) EXPECT_EQ(key.code, KeyboardManager::specialKeyCode(key.glutKey)) << key.glutKey;
}

}  // namespace
