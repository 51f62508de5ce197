/*
 * Loads an open file whole into memory and provides the reader's bounds-checked skip and count
 * reads. Every failure goes through fail, which throws a FileFormatError naming the file and the
 * byte offset.
 */
#include "BinaryReader.h"

#include <cerrno>

bool readWholeFile(std::FILE* file, FileBytes& bytes, std::string& error) {
  // The size is measured from the current position to the end by seeking there and back: a start
  // of 10 and an end of 110 give 100 bytes.
  long start = std::ftell(file);
  long last = -1;
  if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) last = std::ftell(file);
  // last stays -1 when the end cannot be told, so last < start catches that as well as a failed
  // seek back.
  if (last < start || std::fseek(file, start, SEEK_SET) != 0) {
    error = std::string("cannot tell its size: ") + std::strerror(errno);
    return false;
  }
  bytes.size = static_cast<size_t>(last - start);
  bytes.data.reset(new unsigned char[bytes.size]);  // not cleared: the read fills it
  if (std::fread(bytes.data.get(), 1, bytes.size, file) == bytes.size) return true;
  // A short read without an error flag means the file lost bytes after its size was taken.
  error = std::ferror(file) ? std::string("cannot read: ") + std::strerror(errno) : "it shrank while read";
  return false;
}

void BinaryReader::fail(uint64_t at, const std::string& problem, const char* condition) const {
  throw FileFormatError(name + ": byte " + std::to_string(at) + ": " + problem, condition);
}

void BinaryReader::endsEarly(uint64_t count, const char* what) const {
  fail(offset(), std::string("file ends early: ") + what + " needs " + std::to_string(count) + " bytes, " +
                     std::to_string(bytesLeft()) + " left");
}

void BinaryReader::skip(uint64_t count, const char* what) {
  // Checked before the cursor moves, so it never passes end.
  if (count > bytesLeft())
    fail(offset(), std::string(what) + " of " + std::to_string(count) + " bytes exceeds the " +
                       std::to_string(bytesLeft()) + " bytes left");
  cursor += count;
}

int32_t BinaryReader::readCount(const char* what, uint64_t minRecordBytes) {
  uint64_t at = offset();
  int32_t count = readInt32(what);
  if (count < 0) fail(at, std::string(what) + " " + std::to_string(count) + " is negative");
  // The count is not negative by now, and a 31-bit count times a small record size cannot overflow
  // 64 bits: 2^31 times 56 is far below 2^64.
  if (static_cast<uint64_t>(count) * minRecordBytes > bytesLeft())
    fail(at, std::string(what) + " " + std::to_string(count) + " exceeds the " + std::to_string(bytesLeft()) +
                 " bytes left");
  return count;
}
