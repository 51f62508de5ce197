/*
 * Runs the sound manager in child processes through runInChild, each choosing an OpenAL driver
 * before building a manager: the null driver, the wave driver that records to a file, or a name no
 * device answers to. The parent writes tone files into the test's temporary folder, runs the body,
 * then checks the child's exit code and what it printed on standard output and error. Checks
 * inside the child use EXPECT_IN_CHILD, which turns a failure into exit code 2 that the parent
 * sees. Sounds come from getSound, which keeps one sound per path; playback is read through
 * isPlaying and the source's OpenAL offset.
 */
#include <gtest/gtest.h>

#include <AL/al.h>
#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/SoundManager.h"
#include "support/Sound_OpenAL.h"
#include "tests/common/AudioTesting.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every check runs inside the child, which exits 1 (the fatal report) or 2
// (a failed expectation, printed on standard error).
#define EXPECT_IN_CHILD(condition)                                        \
  do {                                                                    \
    if (!(condition)) {                                                   \
      fprintf(stderr, "child expectation failed: %s\n", #condition);     \
      _exit(2);                                                           \
    }                                                                     \
  } while (0)

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls until the sound has stopped; false after `seconds`.
bool waitUntilStopped(Sound_Abstract* sound, double seconds) {
  // The deadline is fixed once, so a sound that never stops makes this return false instead of
  // hanging the test; the state is polled every 5 ms.
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (sound->isPlaying()) {
    if (Clock::now() > end) return false;
    sleepMs(5);
  }
  return true;
}

float secondsPlayed(Sound_Abstract* sound) {
  float offset = -1.0f;
  // The sound must be the OpenAL kind for this cast; the offset starts at -1, below any real
  // position, in case the query does not write it.
  alGetSourcef(static_cast<Sound_OpenAL*>(sound)->source, AL_SEC_OFFSET, &offset);
  return offset;
}

class SoundManagerTest : public testing::Test {
 protected:
  // Writes a wave of the given length in seconds into the test's folder and returns its full path.
  std::string tone(const std::string& name, double seconds) {
    return dir.write(name, toneWave(seconds));
  }
  // One per test, as gtest builds a new fixture for each test, so file names may repeat across
  // tests.
  TempDir dir;
};

TEST_F(SoundManagerTest, OneLoadPerNameAndTheSoundsAreLive) {
  std::string beep = tone("beep.wav", 0.2);
  std::string copy = tone("copy.wav", 0.2);
  ChildResult result = runInChild([&] {
    useAudioDriver("null");
    SoundManager manager("cubewright");
    EXPECT_IN_CHILD(manager.isSoundOn());
    Sound_Abstract* first = manager.getSound(beep);
    std::remove(beep.c_str());  // a second load of the name would now fail
    // The same pointer back after the file is gone shows the second call reused the stored sound
    // instead of reading the disk.
    EXPECT_IN_CHILD(manager.getSound(beep) == first);
    Sound_Abstract* other = manager.getSound(copy);
    // Two paths give two entries even though both files hold the same wave.
    EXPECT_IN_CHILD(other != first && manager.sounds.size() == 2);
    EXPECT_IN_CHILD(!first->isPlaying());  // loaded, never played
  });
  EXPECT_EQ(0, result.exitCode) << describe(result);
  // Nothing on standard output: with a working device, loading prints no notice.
  EXPECT_EQ("", result.out);
}

TEST_F(SoundManagerTest, PlayStartsAndRestartsAndWaitReturnsAtTheEnd) {
  std::string longTone = tone("long.wav", 1.0);
  std::string shortTone = tone("short.wav", 0.3);
  ChildResult result = runInChild([&] {
    useAudioDriver("null");
    SoundManager manager("cubewright");
    Sound_Abstract* sound = manager.getSound(longTone);
    sound->play(false);
    EXPECT_IN_CHILD(sound->isPlaying());
    // After 400 ms of a 1 s tone the offset must be past 0.25 s; a second play(false) must then
    // rewind to under 0.15 s rather than be ignored because the sound is already playing.
    sleepMs(400);
    float before = secondsPlayed(sound);
    sound->play(false);
    float after = secondsPlayed(sound);
    fprintf(stderr, "offset before %f after %f\n", before, after);
    EXPECT_IN_CHILD(before > 0.25f && after < 0.15f && sound->isPlaying());
    EXPECT_IN_CHILD(waitUntilStopped(sound, 5.0) && !sound->isPlaying());

    Sound_Abstract* waited = manager.getSound(shortTone);
    auto start = Clock::now();
    // play(true) blocks until the end: the 0.3 s tone must take over 0.2 s and be stopped when the
    // call returns.
    waited->play(true);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    fprintf(stderr, "play(true) took %f s\n", took);
    EXPECT_IN_CHILD(took > 0.2 && !waited->isPlaying());
  });
  EXPECT_EQ(0, result.exitCode) << describe(result);
}

TEST_F(SoundManagerTest, UnreadableFilesEndWithTheReportNamingTheFile) {
  std::string wave = toneWave(0.2);
  // Keeps the first 40 bytes of a valid wave, puts four fixed bytes in place of bytes 40 to 43,
  // and keeps up to 200 bytes from offset 44.
  std::string hugeChunk = wave.substr(0, 40) + std::string("\xf0\xff\xff\xff", 4) + wave.substr(44, 200);
  enum Kind { MISSING, FILE, FOLDER, FIFO };
  struct Case {
    std::string name;
    Kind kind;
    std::string content;
    std::string reason;  // ALUT's text, and why the file could not be opened
  };
  const Case cases[] = {
      {"missing.wav", MISSING, "", "I/O error (No such file or directory)"},
      {"text.wav", FILE, "just some words, not a sound\n", "Unsupported file type"},
      {"empty.wav", FILE, "", "The sound data was corrupt or truncated"},
      {"cut.wav", FILE, wave.substr(0, 30), "The sound data was corrupt or truncated"},
      {"huge-chunk.wav", FILE, hugeChunk, "The sound data was corrupt or truncated"},
      {"folder.wav", FOLDER, "", "I/O error (not a regular file)"},
      // Nothing ever writes to it: opening it for reading must not wait.
      {"fifo.wav", FIFO, "", "I/O error (not a regular file)"},
  };
  for (const Case& c : cases) {
    std::string path = dir.file(c.name);
    // Each kind of path is set up in the parent, once, so both driver runs below open the same
    // path.
    if (c.kind == FILE) dir.write(c.name, c.content);
    if (c.kind == FOLDER) std::filesystem::create_directories(path);
    if (c.kind == FIFO) {
      ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    }
    // The same report is expected with a working device and with none, so a failed device never
    // hides a bad file.
    for (const char* driver : {"null", "no-such-driver"}) {
      ChildResult result = runInChild(
          [&] {
            useAudioDriver(driver);
            SoundManager manager("cubewright");
            manager.getSound(path);
          },
          10);
      SCOPED_TRACE(c.name + " with driver " + driver);
      EXPECT_EQ(1, result.exitCode) << describe(result);
      // The match includes the path, the reason and the line breaks around them, so a message that
      // merely contains the reason does not pass.
      EXPECT_NE(std::string::npos,
                result.err.find("\nCondition: false\nMessage: " + path + ": " + c.reason + "\n"))
          << result.err;
    }
  }
}

TEST_F(SoundManagerTest, WithoutAnyDeviceSoundIsOffAndTheGameGoesOn) {
  std::string beep = tone("beep.wav", 0.2);
  ChildResult result = runInChild([&] {
    useAudioDriver("no-such-driver");
    SoundManager manager("cubewright");
    // With no device the manager still hands out stored sounds; play, play with waiting and
    // setPosition must all return without effect.
    EXPECT_IN_CHILD(!manager.isSoundOn());
    Sound_Abstract* sound = manager.getSound(beep);
    EXPECT_IN_CHILD(manager.getSound(beep) == sound && manager.sounds.size() == 1);
    sound->play(false);
    EXPECT_IN_CHILD(!sound->isPlaying());
    sound->play(true);  // returns at once: nothing plays
    sound->setPosition(0);
  });
  EXPECT_EQ(0, result.exitCode) << describe(result);
  // This notice on standard output is the only sign of the lost device; the child still exits 0.
  EXPECT_EQ("Sound is off (ALUT: There was an error opening the ALC device); "
            "the game runs without sound.\n",
            result.out);
}

TEST_F(SoundManagerTest, MoreSoundsThanOpenALHasSourcesEndWithTheReport) {
  std::string click = toneWave(0.01);
  // 300 files under distinct names, so each getSound loads a new sound.
  for (int i = 0; i < 300; ++i) dir.write("click" + std::to_string(i) + ".wav", click);
  ChildResult result = runInChild([&] {
    useAudioDriver("null");
    SoundManager manager("cubewright");
    for (int i = 0; i < 300; ++i) manager.getSound(dir.file("click" + std::to_string(i) + ".wav"));
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  // The report names click256.wav, the 257th file, so the first 256 loads succeed with the null
  // driver before OpenAL runs out of sources.
  EXPECT_NE(std::string::npos, result.err.find("\nCondition: alGetError() == AL_NO_ERROR\nMessage: " +
                                               dir.file("click256.wav") +
                                               ": OpenAL has no source left to play it\n"))
      << result.err;
}

TEST_F(SoundManagerTest, OnlyOneManagerAtATime) {
  ChildResult result = runInChild([] {
    useAudioDriver("null");
    SoundManager first("cubewright");
    // Building the second while the first still lives must end the child with the report.
    SoundManager second("cubewright");
  });
  EXPECT_EQ(1, result.exitCode) << describe(result);
  EXPECT_NE(std::string::npos, result.err.find("only one sound manager may exist at a time"));
}

// Plays a tone at `position` with the wave driver and returns the recording.
Recording recordAtPosition(const TempDir& dir, unsigned char position) {
  // Each call writes beep.wav again; the recording's name carries the position, so the two cases
  // record to different files.
  std::string beep = dir.write("beep.wav", toneWave(0.2));
  std::string recording = dir.file("out" + std::to_string(position) + ".wav");
  ChildResult result = runInChild([&] {
    // The wave driver writes what is played into `recording`, which the parent reads back after
    // the child has waited for the end of the tone.
    useAudioDriver("wave", recording);
    SoundManager manager("cubewright");
    Sound_Abstract* sound = manager.getSound(beep);
    sound->setPosition(position);
    sound->play(false);
    EXPECT_IN_CHILD(waitUntilStopped(sound, 5.0));
  });
  EXPECT_EQ(0, result.exitCode) << describe(result);
  return readRecording(recording);
}

TEST_F(SoundManagerTest, SetPositionPansBetweenTheSpeakers) {
  struct Case {
    unsigned char position;
    int loud, quiet;  // channel 0 is left, 1 right
  };
  // Position 0 must be loud on the left and 255 loud on the right; loud means a peak above 0.3 and
  // more than three times the other channel's peak.
  for (Case c : {Case{0, 0, 1}, Case{255, 1, 0}}) {
    Recording recorded = recordAtPosition(dir, c.position);
    ASSERT_EQ("", recorded.problem);
    ASSERT_EQ(2, recorded.channels);
    SCOPED_TRACE("position " + std::to_string(c.position));
    EXPECT_GT(recorded.peak(c.loud), 0.3f);
    EXPECT_GT(recorded.peak(c.loud), 3 * recorded.peak(c.quiet));
  }
}

}  // namespace
