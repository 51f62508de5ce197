#include "Savegame.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "src/script/GlobalVars.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/FileManager.h"
#include "support/SafeFileWriter.h"

namespace {

const size_t fieldSize = 4;  // every field of the player record, and every count, length and value

// The player record: the file's whole fields, the current ones for the rest.
void readPlayerRecord(BinaryReader& in, const unsigned char* currentRecord, unsigned char* record) {
  std::memcpy(record, currentRecord, Player::RECORD_SIZE);
  for (size_t at = 0; at < Player::RECORD_SIZE && in.bytesLeft() >= fieldSize; at += fieldSize)
    in.readBytes(record + at, fieldSize, "player record");
}

// A count, length or value, or `missing` when the file ends before it.
int32_t readOr(BinaryReader& in, int32_t missing, const char* what) {
  if (in.bytesLeft() < fieldSize) {
    in.skip(in.bytesLeft(), what);  // a partial field is gone with the failed read
    return missing;
  }
  return in.readInt32(what);
}

// One variable: its length, its key (up to its first zero byte) and its value.
void readVariable(BinaryReader& in, std::map<std::string, int32_t>& globals) {
  const uint64_t at = in.offset();
  const int32_t length = readOr(in, 0, "key length");
  if (length < 0) in.fail(at, "key length " + std::to_string(length) + " is negative");
  if (static_cast<uint64_t>(length) > in.bytesLeft())
    in.fail(at, "key length " + std::to_string(length) + " exceeds the " + std::to_string(in.bytesLeft()) +
                    " bytes left");
  const char* key = reinterpret_cast<const char*>(in.take(static_cast<uint64_t>(length), "key"));
  globals[std::string(key, strnlen(key, static_cast<size_t>(length)))] = readOr(in, -1, "value");
}

void readGlobals(BinaryReader& in, std::map<std::string, int32_t>& globals) {
  const uint64_t at = in.offset();
  const int32_t count = readOr(in, 0, "variable count");
  if (count < 0) in.fail(at, "variable count " + std::to_string(count) + " is negative");
  // Past the end every further variable reads as the same empty key with
  // value -1: one is enough, however large the count.
  for (int32_t i = 0; i < count; ++i) {
    const bool atEnd = in.bytesLeft() == 0;
    readVariable(in, globals);
    if (atEnd) break;
  }
}

}  // namespace

std::vector<unsigned char> Savegame::bytes(const Player& player, const GlobalVars& globals) {
  BinaryWriter out;
  player.save(out);
  out.writeInt32(static_cast<int32_t>(globals.values.size()));
  for (const auto& entry : globals.values) {  // the map keeps byte-wise key order
    out.writeInt32(static_cast<int32_t>(entry.first.size()));
    out.writeBytes(entry.first);
    out.writeInt32(entry.second);
  }
  return out.data;
}

bool Savegame::read(const std::string& fileName, const unsigned char* data, size_t size,
                    const unsigned char currentRecord[Player::RECORD_SIZE], SavegameContent& content,
                    std::string& problem) {
  BinaryReader in(fileName, data, size);
  content.globals.clear();
  try {
    readPlayerRecord(in, currentRecord, content.playerRecord);
    readGlobals(in, content.globals);
  } catch (const FileFormatError& error) {
    problem = error.what();
    return false;
  }
  problem = Player::recordProblem(content.playerRecord);
  if (problem.empty()) return true;
  problem = fileName + ": " + problem;
  return false;
}

bool Savegame::save(const std::string& fileName, const Player& player, const GlobalVars& globals) {
  std::cout << "Saving game into file " << fileName << std::endl;
  const std::vector<unsigned char> data = bytes(player, globals);
  std::string error;
  if (SafeFileWriter::replaceFile(fileName, data.data(), data.size(), error)) return true;
  std::cout << "!!! ERROR !!! the game was not saved (" << error << "); '" << fileName << "' is unchanged"
            << std::endl;
  return false;
}

// The whole file, or false, with the reason in `problem` when there is one
// to tell (a file that cannot be opened is passed over in silence).
static bool readSavegameFile(const std::string& fileName, FileBytes& bytes, std::string& problem) {
  std::string unopened;
  std::FILE* file = FileManager::openForReading(fileName, unopened);
  if (file == nullptr) return false;
  std::cout << "Loading game from file " << fileName << std::endl;
  std::string error;
  const bool read = readWholeFile(file, bytes, error);
  std::fclose(file);
  if (!read) problem = fileName + ": " + error;
  else if (bytes.size > Savegame::MAX_FILE_SIZE)
    problem = fileName + ": " + std::to_string(bytes.size) + " bytes is more than a savegame holds (" +
              std::to_string(Savegame::MAX_FILE_SIZE) + ")";
  return read && problem.empty();
}

bool Savegame::load(const std::string& fileName, Player& player, GlobalVars& globals) {
  FileBytes file;
  std::string problem;
  std::vector<unsigned char> current = bytes(player, GlobalVars());
  SavegameContent content;
  if (readSavegameFile(fileName, file, problem) &&
      read(fileName, file.data.get(), file.size, current.data(), content, problem)) {
    player.load(content.playerRecord);
    globals.values = std::move(content.globals);
    return true;
  }
  if (!problem.empty())
    std::cout << "!!! ERROR !!! the game was not loaded (" << problem << "); nothing changed" << std::endl;
  return false;
}

std::string Savegame::nameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.find('\0') != std::string::npos) return "the name holds a zero byte";
  if (name[0] == '/') return "an absolute path leaves the game folder";
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "a \"..\" component leaves the game folder";
    start = end + 1;
  }
  return "";
}
