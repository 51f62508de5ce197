// Savegames as files: the format, the round trip, and damaged files that
// change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/game/Savegame.h"
#include "src/script/GlobalVars.h"
#include "support/BinaryWriter.h"
#include "support/Camera.h"
#include "tests/common/PlayerTesting.h"
#include "tests/common/TempDir.h"

namespace {

// Runs `body` while gtest captures standard output and returns all it printed, so a test can
// compare the exact messages of a save or a load.
std::string printed(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// Copies the bytes one for one, zero bytes included, so the result can be joined with literal
// pieces.
std::string fileBytes(const std::vector<unsigned char>& data) { return std::string(data.begin(), data.end()); }

// A player record followed by `rest`.
std::string savegameWith(float x, float yaw, int32_t type, const std::string& rest) {
  // The record is five floats (position x, y, z, then camera yaw and pitch) followed by the
  // movement type as an int32. That makes 24 bytes, so `rest` begins at byte 24, the offset the
  // damaged-file messages count from.
  BinaryWriter out;
  for (float number : {x, 2.f, 3.f, yaw, -5.f}) out.writeFloat(number);
  out.writeInt32(type);
  return fileBytes(out.data) + rest;
}

// Four bytes for each value, in order, from the same writer as the record.
std::string int32s(std::initializer_list<int32_t> values) {
  BinaryWriter out;
  for (int32_t value : values) out.writeInt32(value);
  return fileBytes(out.data);
}

class SavegameTest : public testing::Test {
 protected:
  // A state unlike any file below: position 7, 8, 9, yaw 30, pitch 10, car movement and one
  // variable. expectUnchanged checks each of these, and the round trip saves them.
  SavegameTest() : player(fiveBlankFrames(), &sound, &sound, camera, Int2(800, 600), [](int, int) {}) {
    player.position() = Float3(7.f, 8.f, 9.f);
    camera.setYaw(30);
    camera.setPitch(10);
    player.mvtType = MVT_TYPE_CAR;
    globals.set("kept", 11);
  }
  // Loads `bytes` as the file "game.sav" of the folder; what was printed.
  std::string load(const std::string& bytes, bool expectLoaded) {
    // Each call overwrites the same file, so a loop of cases reloads into the one player and
    // variable set.
    folder.write("game.sav", bytes);
    return printed([&] { EXPECT_EQ(expectLoaded, Savegame::load(folder.file("game.sav"), player, globals)); });
  }
  void expectUnchanged(const std::string& what) {
    EXPECT_EQ(Float3(7.f, 8.f, 9.f), player.position()) << what;
    EXPECT_NEAR(30.f, camera.yaw, 1e-4f) << what;
    EXPECT_NEAR(10.f, camera.pitch, 1e-4f) << what;
    EXPECT_EQ(MVT_TYPE_CAR, player.mvtType) << what;
    EXPECT_EQ((std::map<std::string, int32_t>{{"kept", 11}}), globals.values) << what;
  }

  // Declared before `player`, so both exist when the constructor hands them to it, because members
  // are built in declaration order.
  CountingSound sound;
  Camera camera;
  Player player;
  GlobalVars globals;
  TempDir folder;
};

TEST_F(SavegameTest, HoldsThePlayerRecordThenTheVariablesInByteWiseKeyOrder) {
  globals.clear();
  EXPECT_EQ(Player::RECORD_SIZE + 4, Savegame::bytes(player, globals).size()) << "no variables: four zero bytes";
  globals.set("b", 2);
  globals.set("\xc3\xa9t\xc3\xa9", -1);  // "été": bytes above 127 sort after every ASCII one
  globals.set("B", 1);
  globals.set(std::string("a\0b", 3), 3);  // kept with its zero byte when written
  // The count 4 comes first, then for each variable its key length, the key's bytes and its value.
  // The keys run "B" (0x42), "a" with its zero byte (0x61), "b" (0x62), then the five-byte "été"
  // (0xc3 first), ordered by their first differing byte taken as unsigned.
  const std::string expected = int32s({4}) + int32s({1}) + "B" + int32s({1}) + int32s({3}) + std::string("a\0b", 3) +
                               int32s({3}) + int32s({1}) + "b" + int32s({2}) + int32s({5}) +
                               "\xc3\xa9t\xc3\xa9" + int32s({-1});
  const std::string written = fileBytes(Savegame::bytes(player, globals));
  EXPECT_EQ(expected, written.substr(Player::RECORD_SIZE));
}

TEST_F(SavegameTest, ASaveThenALoadRestoresThePlayerAndReplacesTheVariables) {
  const std::string path = folder.file("world.dat.savegame");
  globals.set("coins", 42);
  EXPECT_EQ("Saving game into file " + path + "\n",
            printed([&] { EXPECT_TRUE(Savegame::save(path, player, globals)); }));

  // Every saved value is changed and a variable is added, so the load below must set each one back
  // and replace the variables rather than merge them.
  player.position() = Float3(0.f, 0.f, 0.f);
  camera.setRotation(Float3(-40.f, 170.f, 0.f));
  player.setMovementType(MVT_TYPE_FLY);
  globals.clear();
  globals.set("added since", 1);
  EXPECT_EQ("Loading game from file " + path + "\n",
            printed([&] { EXPECT_TRUE(Savegame::load(path, player, globals)); }));
  EXPECT_EQ(Float3(7.f, 8.f, 9.f), player.position());
  EXPECT_NEAR(30.f, camera.yaw, 1e-4f);
  EXPECT_NEAR(10.f, camera.pitch, 1e-4f);
  EXPECT_EQ(MVT_TYPE_CAR, player.mvtType);
  EXPECT_EQ((std::map<std::string, int32_t>{{"coins", 42}, {"kept", 11}}), globals.values)
      << "a variable set since the save is gone";
}

TEST_F(SavegameTest, ADamagedSavegameIsRefusedWithALineAndChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Offsets count from the file's start: the count is at 24 and the first key length at 28. In the
  // last case the count 2 is at 24, length 1 at 28, "x" at 32 and value 5 at 33, so the second
  // length sits at 37 with nothing after it. A bad record is refused even when no variables follow
  // it.
  const struct {
    const char* what;
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"a key longer than the rest", savegameWith(1, 0, 0, int32s({1, 10}) + "abc"),
       "game.sav: byte 28: key length 10 exceeds the 3 bytes left"},
      {"a negative key length", savegameWith(1, 0, 0, int32s({1, -4, 0})), "game.sav: byte 28: key length -4 is negative"},
      {"a negative count", savegameWith(1, 0, 0, int32s({-1})), "game.sav: byte 24: variable count -1 is negative"},
      {"a movement type of 4", savegameWith(1, 0, 4, int32s({0})), "game.sav: player movement type 4 is not 0 to 3"},
      {"a movement type of -1", savegameWith(1, 0, -1, ""), "game.sav: player movement type -1 is not 0 to 3"},
      {"a position that is not a number", savegameWith(nan, 0, 0, int32s({0})),
       "game.sav: player position x is not a finite number"},
      {"an infinite yaw", savegameWith(1, inf, 0, int32s({0})), "game.sav: player camera yaw is not a finite number"},
      {"a bad second key after a good one", savegameWith(1, 0, 0, int32s({2, 1}) + "x" + int32s({5, 99})),
       "game.sav: byte 37: key length 99 exceeds the 0 bytes left"},
  };
  for (const auto& c : cases) {
    const std::string out = load(c.bytes, false);
    // Each problem begins with "game.sav", so folder.file turns it into the full path the message
    // quotes.
    const std::string line = "!!! ERROR !!! the game was not loaded (" + folder.file(c.problem) + "); nothing changed\n";
    EXPECT_NE(std::string::npos, out.find(line))
        << c.what << "\n" << out;
    // Nothing is applied, not even the readable first variable of the last case.
    expectUnchanged(c.what);
  }
}

TEST_F(SavegameTest, AFileThatEndsEarlyKeepsTheDefaults) {
  // A file that ends inside the variables still loads, and reading stops at the first entry that
  // is cut short. Entries read in full are kept. The cut entry is kept with the key read so far
  // (empty when its length is missing) and the value -1. A key holding a zero byte keeps only what
  // precedes it. Type 2 is flying.
  const struct {
    const char* what;
    std::string bytes;
    std::map<std::string, int32_t> globals;
  } cases[] = {
      {"no variables record", savegameWith(1, 45, 2, ""), {}},
      {"a count without its variables", savegameWith(1, 45, 2, int32s({3})), {{"", -1}}},
      {"a count of two billion", savegameWith(1, 45, 2, int32s({2000000000})), {{"", -1}}},
      {"a value cut short", savegameWith(1, 45, 2, int32s({1, 2}) + "ab" + "\x05\x00"), {{"ab", -1}}},
      {"a key cut at its zero byte", savegameWith(1, 45, 2, int32s({1, 3}) + std::string("a\0b", 3) + int32s({6})),
       {{"a", 6}}},
      {"a length cut short", savegameWith(1, 45, 2, int32s({2, 1}) + "x" + int32s({4}) + "\x01"),
       {{"x", 4}, {"", -1}}},
  };
  for (const auto& c : cases) {
    load(c.bytes, true);
    EXPECT_EQ(Float3(1.f, 2.f, 3.f), player.position()) << c.what;
    EXPECT_NEAR(45.f, camera.yaw, 1e-4f) << c.what;
    EXPECT_EQ(MVT_TYPE_FLY, player.mvtType) << c.what;
    EXPECT_EQ(c.globals, globals.values) << c.what;
  }
  // A record cut inside the yaw: the position is the file's, the rest the player's own.
  const std::string cut = savegameWith(-6, 0, 0, "").substr(0, 14);
  load(cut, true);
  EXPECT_EQ(Float3(-6.f, 2.f, 3.f), player.position());
  EXPECT_NEAR(45.f, camera.yaw, 1e-4f);
  EXPECT_EQ(MVT_TYPE_FLY, player.mvtType);
  EXPECT_TRUE(globals.values.empty());
}

TEST_F(SavegameTest, AFileThatCannotBeOpenedIsPassedOverSilently) {
  EXPECT_EQ("", printed([&] { EXPECT_FALSE(Savegame::load(folder.file("missing.sav"), player, globals)); }));
  // Writing folder/inside makes "folder" a directory, which cannot be opened as a savegame file.
  folder.write("folder/inside", "");
  EXPECT_EQ("", printed([&] { EXPECT_FALSE(Savegame::load(folder.file("folder"), player, globals)); }));
  expectUnchanged("not opened");
}

TEST_F(SavegameTest, ASaveThatCannotBeWrittenLeavesTheEarlierFileAndSaysSo) {
  folder.write("game.sav", "earlier");
  folder.write("game.sav.partial/blocker", "");  // the file beside cannot be made
  const std::string out = printed([&] { EXPECT_FALSE(Savegame::save(folder.file("game.sav"), player, globals)); });
  EXPECT_NE(std::string::npos, out.find("!!! ERROR !!! the game was not saved (")) << out;
  EXPECT_NE(std::string::npos, out.find("'" + folder.file("game.sav") + "' is unchanged\n")) << out;
  // The target keeps its earlier bytes, as the printed line says.
  EXPECT_EQ("earlier", readFile(folder.file("game.sav")));
}

TEST(SavegameNames, OnlyRelativeNamesInsideTheGameFolderAreTaken) {
  const struct {
    std::string name;
    const char* problem;
  } cases[] = {
      {"world.dat.savegame", ""},
      {"saves/slot1", ""},
      {"./a..b/..c", ""},
      {"", "the name is empty"},
      {"/tmp/x", "an absolute path leaves the game folder"},
      {"..", "a \"..\" component leaves the game folder"},
      {"saves/../../x", "a \"..\" component leaves the game folder"},
      {"a/..", "a \"..\" component leaves the game folder"},
      {std::string("ok\0/../x", 8), "the name holds a zero byte"},
  };
  // ".." counts only as a whole component, so "a..b" and "..c" pass, while "a/.." is refused
  // though it ends in the folder itself. The zero byte is the problem reported, not the ".." after
  // it. An empty result means the name is taken.
  for (const auto& c : cases) EXPECT_EQ(c.problem, Savegame::nameProblem(c.name)) << c.name;
}

}  // namespace
