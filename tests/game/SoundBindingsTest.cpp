#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "tests/common/AudioTesting.h"
#include "tests/common/ScriptTesting.h"

namespace {

class SoundBindings : public ScriptTest {};

TEST_F(SoundBindings, SoundsLoadOncePlayAndReportWhetherTheyPlay) {
  dir.write("beep.wav", toneWave(0.5));
  const std::string text =
      "function lua_loop()\n"
      "  a = loadSound('beep.wav')\n"
      "  same = (a == loadSound('beep.wav')) and 1 or 0\n"
      "  before = isPlayingSound(a)\n"
      "  playSound(a)\n"
      "  after = isPlayingSound(a)\n"
      "end\n";
  auto report = [](lua_State* lua) {
    std::cout << "same " << globalNumber(lua, "same") << " before " << globalNumber(lua, "before")
              << " after " << globalNumber(lua, "after") << "\n";
  };
  ChildResult withSound = runLoop(text, "null", report);
  EXPECT_EQ(0, withSound.exitCode) << describe(withSound);
  EXPECT_NE(std::string::npos, withSound.out.find("same 1 before 0 after 1\n")) << withSound.out;

  ChildResult silent = runLoop(text, "no-such-driver", report);
  EXPECT_EQ(0, silent.exitCode) << describe(silent);
  EXPECT_NE(std::string::npos, silent.out.find("same 1 before 0 after 0\n")) << silent.out;
}

// The wave driver records what OpenAL mixed: the tone is there when the
// script played it, and the recording is silent when it did not.
TEST_F(SoundBindings, PlaySoundIsHeard) {
  dir.write("beep.wav", toneWave(0.3));
  // At least as long as the tone, so that both recordings cover it.
  auto waitForTheEnd = [](lua_State* lua) {
    for (int i = 0; i < 500 && (i < 40 || callScriptFunctionForNumber(lua, "playing") == 1); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  for (bool play : {true, false}) {
    std::string text = std::string("s = loadSound('beep.wav')\n") +
                       "function lua_loop() " + (play ? "playSound(s)" : "") + " end\n"
                       "function playing() return isPlayingSound(s) end\n";
    ChildResult result = runLoop(text, "wave", waitForTheEnd);
    ASSERT_EQ(0, result.exitCode) << describe(result);
    Recording recorded = readRecording(dir.file("out.wav"));
    ASSERT_EQ("", recorded.problem);
    ASSERT_GT(recorded.channels, 0);
    SCOPED_TRACE(play ? "played" : "not played");
    size_t loudFrames = recorded.framesAbove(0, 0.1f);
    if (play) {
      EXPECT_GT(recorded.peak(0), 0.3f);
      // A 440 Hz sine is above 0.1 of its peak most of the time: most of 0.3 s.
      EXPECT_GT(loudFrames, static_cast<size_t>(0.2 * recorded.sampleRate));
    } else {
      EXPECT_EQ(0.0f, recorded.peak(0));
      EXPECT_GT(recorded.frames(), static_cast<size_t>(0.2 * recorded.sampleRate));
    }
  }
}

}  // namespace
