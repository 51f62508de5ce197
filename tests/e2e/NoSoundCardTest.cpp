// Without a usable sound device the game says so in one line and the audio
// libraries' own complaints never reach the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/GameFolder.h"
#include "tests/common/GameProcess.h"

namespace {

struct NoDevice {
  const char* name;
  std::vector<std::string> env;  // besides the test's own ALSOFT_DRIVERS=null
  bool librariesComplain;        // OpenAL Soft or ALSA write lines of their own when asked to log
};

// Runs a game that quits after its first frame; its output and errors.
void runQuitting(const TempDir& dir, const std::vector<std::string>& env, std::string& out, std::string& err) {
  GameProcess game(dir.path(), {}, env);
  EXPECT_EQ(0, game.waitForExit()) << game.out() << game.err();
  out = game.out();
  err = game.err();
}

TEST(NoSoundCard, OneLineSaysSoundIsOffAndTheLibrariesStayQuiet) {
  TempDir config;
  const std::string oss = config.write("oss.conf", "[general]\ndrivers=oss\n[oss]\ndevice=" + config.file("no-dsp") + "\n");
  const NoDevice cases[] = {
      {"a driver that does not exist", {"ALSOFT_DRIVERS=no-such-driver"}, false},
      {"OSS without its device", {"ALSOFT_DRIVERS=oss", "ALSOFT_CONF=" + oss}, true},
      {"ALSA without a configuration", {"ALSOFT_DRIVERS=alsa", "ALSA_CONFIG_PATH=" + config.file("none.conf")}, true},
  };
  GameFolder folder("function lua_loop() clearBackground() quitGame() end\n");
  for (const NoDevice& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out, err;
    runQuitting(folder.dir, c.env, out, err);
    EXPECT_EQ(1, count(out, "\nSound is off (ALUT: There was an error opening the ALC device); "
                            "the game runs without sound.\n"))
        << out;
    EXPECT_EQ(0, count(out, "AL lib") + count(out, "ALSA lib")) << out;
    EXPECT_EQ("", err);

    // The same run asking for OpenAL Soft's log shows what was kept quiet.
    if (!c.librariesComplain) continue;
    std::vector<std::string> logging = c.env;
    logging.push_back("ALSOFT_LOGLEVEL=1");
    runQuitting(folder.dir, logging, out, err);
    EXPECT_NE(std::string::npos, err.find("AL lib: (EE) ")) << err;
  }
}

}  // namespace
