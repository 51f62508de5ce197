// Feeds arbitrary bytes to the savegame reader. Every input must either be
// refused with a reason naming the file, or give a player record the player
// would take and variables whose keys the file could hold; what was read
// must read again the same once written back. Anything else (a crash, a
// sanitizer report, a failed check, which ends the process) is a finding.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "src/game/Savegame.h"
#include "support/BinaryWriter.h"

namespace {

// What the player held before the load: standing at the origin, walking.
const unsigned char currentRecord[Player::RECORD_SIZE] = {};

void fail(const char* what) {
  std::cerr << what << std::endl;
  std::abort();
}

// The content as a savegame writes it: the record, then the variables.
std::vector<unsigned char> written(const SavegameContent& content) {
  BinaryWriter out;
  out.writeBytes(content.playerRecord, Player::RECORD_SIZE);
  out.writeInt32(static_cast<int32_t>(content.globals.size()));
  for (const auto& entry : content.globals) {
    out.writeInt32(static_cast<int32_t>(entry.first.size()));
    out.writeBytes(entry.first);
    out.writeInt32(entry.second);
  }
  return out.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SavegameContent content;
  std::string problem;
  if (!Savegame::read("fuzz.sav", data, size, currentRecord, content, problem)) {
    if (problem.compare(0, 9, "fuzz.sav:") != 0) fail("a refusal that does not name the file");
    return 0;
  }
  if (!Player::recordProblem(content.playerRecord).empty()) fail("a record the player refuses was taken");
  size_t keyBytes = 0;
  for (const auto& entry : content.globals) {
    keyBytes += entry.first.size();
    if (std::memchr(entry.first.data(), 0, entry.first.size()) != nullptr) fail("a key holds a zero byte");
  }
  if (keyBytes > size) fail("keys longer than the file");
  const std::vector<unsigned char> again = written(content);
  SavegameContent reread;
  if (!Savegame::read("again.sav", again.data(), again.size(), currentRecord, reread, problem)) fail(problem.c_str());
  if (reread.globals != content.globals || std::memcmp(reread.playerRecord, content.playerRecord, Player::RECORD_SIZE))
    fail("written back, it reads differently");
  return 0;
}
