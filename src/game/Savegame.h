#pragma once
// Saved games: the player's 24-byte record (position, camera yaw and pitch,
// movement type), then the script's global variables: a signed 32-bit count
// and, in byte-wise key order, each key's length, its bytes (no terminator)
// and its value. Little-endian, no header.
//
// A savegame is read whole and checked before anything changes: a key
// longer than what is left, a negative count or length, a movement type
// outside 0 to 3, or a position or angle that is not finite refuses the
// load with one line, and the game goes on as it was. A file that merely
// ends early loads: the player's fields it does not hold whole keep their
// values, a missing count or length reads as 0 and a missing value as -1.
// Saving replaces the file only once the new one is complete.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/player/Player.h"

class GlobalVars;

// What a savegame holds, once read and checked.
struct SavegameContent {
  unsigned char playerRecord[Player::RECORD_SIZE];
  std::map<std::string, int32_t> globals;
};

class Savegame {
 public:
  // Larger files are refused: no game keeps that many variables.
  static constexpr size_t MAX_FILE_SIZE = 64u << 20;

  // The file's bytes for the player and the variables.
  static std::vector<unsigned char> bytes(const Player& player, const GlobalVars& globals);
  // Reads and checks a whole savegame named `fileName` (for messages) held
  // in memory. The player's fields missing from the file are taken from
  // `currentRecord`. False, with the reason in `problem`, when it is refused.
  static bool read(const std::string& fileName, const unsigned char* data, size_t size,
                   const unsigned char currentRecord[Player::RECORD_SIZE], SavegameContent& content,
                   std::string& problem);

  // Prints "Saving game into file NAME" and replaces the file; false, with
  // a line, when it could not (any earlier file stays as it was).
  static bool save(const std::string& fileName, const Player& player, const GlobalVars& globals);
  // Prints "Loading game from file NAME", then gives the player its record
  // and replaces the variables; false when the file cannot be opened
  // (silently) or is refused (with a line), leaving both as they were.
  static bool load(const std::string& fileName, Player& player, GlobalVars& globals);

  // Why a script's savegame name is refused ("" when it is not): only a
  // relative path inside the game folder is taken, not an empty name, an
  // absolute path, a ".." component or a zero byte.
  static std::string nameProblem(const std::string& name);
};
