/*
 * Checks the reader of little-endian binary data against bytes made by the writer: values come
 * back in order while the offset and the bytes left move with each read. Every problem is a
 * FileFormatError whose message names the file, the byte where the failing read began and the
 * label passed to that read. Counts are checked against what is left, take hands out pointers into
 * the reader's own buffer, and readWholeFile reads an open file from its current position to its
 * end.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "tests/common/TempDir.h"

namespace {

// Runs `read` and answers the message of the FileFormatError it throws, or an empty string when it
// throws none; any other exception passes through.
std::string problemOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const FileFormatError& error) {
    return error.what();
  }
  return "";
}

TEST(BinaryReader, ReadsLittleEndianValuesAndNamesTheByteOfAProblem) {
  BinaryWriter out;
  out.writeInt32(-2);
  out.writeFloat(1.5f);
  out.writeByte(0xab);
  out.writeBytes("xy", 2);
  // -2 as a 32-bit two's complement is fe ff ff ff, and 1.5f is 0x3fc00000; both are stored low
  // byte first.
  EXPECT_EQ((std::vector<unsigned char>{0xfe, 0xff, 0xff, 0xff, 0, 0, 0xc0, 0x3f, 0xab, 'x', 'y'}), out.data);

  BinaryReader in("a.dat", out.data.data(), out.data.size());
  EXPECT_EQ(-2, in.readInt32("first"));
  EXPECT_EQ(1.5f, in.readFloat("second"));
  EXPECT_EQ(0xab, in.readByte("third"));
  EXPECT_EQ(9u, in.offset());
  EXPECT_EQ(2u, in.bytesLeft());
  // After 4 + 4 + 1 bytes the offset is 9 and 2 of the 11 bytes are left, so a 4-byte read fails
  // and names byte 9.
  EXPECT_EQ("a.dat: byte 9: file ends early: length needs 4 bytes, 2 left", problemOf([&] { in.readInt32("length"); }));
  EXPECT_EQ("a.dat: byte 9: padding of 3 bytes exceeds the 2 bytes left", problemOf([&] { in.skip(3, "padding"); }));
  char name[2];
  // The failed reads above moved nothing, so these are still the two bytes "xy".
  in.readBytes(name, 2, "name");
  EXPECT_EQ('y', name[1]);
  EXPECT_EQ("a.dat: byte 11: file ends early: flag needs 1 bytes, 0 left", problemOf([&] { in.readByte("flag"); }));
}

TEST(BinaryReader, CountsMustNotBeNegativeNorExceedWhatIsLeft) {
  BinaryWriter out;
  for (int32_t value : {3, -1, 4}) out.writeInt32(value);
  BinaryReader in("b.dat", out.data.data(), out.data.size());
  // The second argument is the size of one item: the count times it must fit in what is left after
  // the count itself.
  EXPECT_EQ(3, in.readCount("item count", 2));  // 3 x 2 bytes fit in the 8 left
  EXPECT_EQ("b.dat: byte 4: item count -1 is negative", problemOf([&] { in.readCount("item count", 1); }));
  // A rejected count still takes its own 4 bytes, so the third count is read at byte 8 with
  // nothing behind it.
  EXPECT_EQ("b.dat: byte 8: item count 4 exceeds the 0 bytes left", problemOf([&] { in.readCount("item count", 1); }));
}

TEST(BinaryReader, TakeHandsOutRunsOfAnyLengthInPlace) {
  std::string bytes(200000, 'z');
  bytes[150000] = '!';
  BinaryReader in("c.dat", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  in.skip(3, "magic");
  // 3 + 199990 bytes are used, leaving 7 of the 200000.
  const unsigned char* run = in.take(199990, "run");
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(bytes.data()) + 3, run);
  EXPECT_EQ('!', run[149997]);
  EXPECT_EQ(7u, in.bytesLeft());
  EXPECT_EQ("c.dat: byte 199993: file ends early: rest needs 8 bytes, 7 left", problemOf([&] { in.take(8, "rest"); }));
  EXPECT_EQ(199993u, in.offset()) << "a failed read moves nothing";
}

// The engine reads world files whole, from where the stream stands to its end.
TEST(BinaryReader, ReadWholeFileTakesTheRestOfAnOpenFile) {
  TempDir dir;
  std::string content = "header" + std::string(100000, 'x') + "end";
  // Starting at 0 and at 6, just past "header", shows that only the bytes from the stream's
  // position onwards are read.
  for (long start : {0L, 6L}) {
    std::FILE* file = std::fopen(dir.write("whole.dat", content).c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::fseek(file, start, SEEK_SET);
    FileBytes bytes;
    std::string error;
    ASSERT_TRUE(readWholeFile(file, bytes, error)) << error;
    std::fclose(file);
    EXPECT_EQ(content.substr(start), std::string(reinterpret_cast<char*>(bytes.data.get()), bytes.size));
  }
  std::FILE* empty = std::fopen(dir.write("empty.dat", "").c_str(), "rb");
  FileBytes none;
  std::string error;
  // An empty file is read without error and gives a size of zero.
  EXPECT_TRUE(readWholeFile(empty, none, error));
  std::fclose(empty);
  EXPECT_EQ(0u, none.size);
}

}  // namespace
