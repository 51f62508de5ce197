/*
 * Tests SafeFileWriter::replaceFile, which puts new bytes at a path by way of a file beside it
 * named by partialFileName. It answers true on success, or false with a reason in its error
 * argument. The tests check that only the target ends up changed and that no partial file is left
 * after a success. They also check that a failure leaves the old content, a directory, a device
 * and anything a link points to untouched. The error text names the target when what is at the
 * name is refused, and the partial file when creating it fails.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/FileManager.h"
#include "support/SafeFileWriter.h"
#include "tests/common/TempDir.h"

namespace {

// Besides replacing existing content, a zero-length write to a name that did not exist must still
// create the file.
TEST(SafeFileWriter, ReplacesTheFileAndLeavesNothingBeside) {
  TempDir dir;
  std::string path = dir.write("save.dat", "old content");
  std::string error;
  ASSERT_TRUE(SafeFileWriter::replaceFile(path, "new", 3, error)) << error;
  EXPECT_EQ("new", readFile(path));
  EXPECT_FALSE(FileManager::fileExists(SafeFileWriter::partialFileName(path)));
  ASSERT_TRUE(SafeFileWriter::replaceFile(dir.file("fresh.dat"), "", 0, error)) << error;
  EXPECT_TRUE(FileManager::fileExists(dir.file("fresh.dat")));
}

// When the folder is missing, creating the partial file fails, and the error shows its path with
// the system's reason.
TEST(SafeFileWriter, AFailureKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(SafeFileWriter::replaceFile(dir.file("no/such/dir/save.dat"), "x", 1, error));
  EXPECT_EQ("cannot create '" + dir.file("no/such/dir/save.dat.partial") + "': No such file or directory", error);

  // A folder of that name is not replaced, and nothing is written beside it.
  std::string target = dir.file("folder");
  ASSERT_EQ(0, mkdir(target.c_str(), 0700));
  dir.write("folder/inside.txt", "kept");
  // A directory at the name is refused before anything is created beside it, so its contents and
  // the partial name stay absent.
  EXPECT_FALSE(SafeFileWriter::replaceFile(target, "x", 1, error));
  EXPECT_EQ("cannot replace '" + target + "': it is not a regular file", error);
  EXPECT_EQ("kept", readFile(dir.file("folder/inside.txt")));
  EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::partialFileName(target)));
}

// Whatever a game folder holds at the name or at the name beside it, nothing
// outside is written and only a regular file is ever replaced.
TEST(SafeFileWriter, NeverWritesThroughALinkNorReplacesWhatIsNotAFile) {
  TempDir outside;
  const std::string target = outside.write("target.txt", "outside");
  // Links are placed at the target name or at the partial name beside it. The dangling link points
  // at new.txt in the outside folder, so following it would create that file.
  enum Setup { LINK_AT_NAME, LINK_BESIDE, DANGLING_LINK_BESIDE, DEVICE_AT_NAME, LEFTOVER_BESIDE };
  const struct {
    Setup setup;
    bool replaced;
    const char* error;  // after "cannot replace|create '<name>'"
  } cases[] = {
      {LINK_AT_NAME, false, ": it is not a regular file"},
      {LINK_BESIDE, false, ": something that is not a regular file is in the way"},
      {DANGLING_LINK_BESIDE, false, ": something that is not a regular file is in the way"},
      {DEVICE_AT_NAME, false, ": it is not a regular file"},
      {LEFTOVER_BESIDE, true, ""},  // what an interrupted save left: replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    TempDir dir;
    std::string path = dir.file("out.dat");
    const std::string partial = SafeFileWriter::partialFileName(path);
    // Setups that make no link leave `made` at 0, so the assertion only checks the symlink calls.
    int made = 0;
    switch (c.setup) {
      case LINK_AT_NAME: made = symlink(target.c_str(), path.c_str()); break;
      case LINK_BESIDE: made = symlink(target.c_str(), partial.c_str()); break;
      case DANGLING_LINK_BESIDE: made = symlink(outside.file("new.txt").c_str(), partial.c_str()); break;
      // /dev/full is a character device; it must be refused as not a regular file, never written
      // to or replaced.
      case DEVICE_AT_NAME: path = "/dev/full"; break;
      // A regular partial file left by an earlier interrupted save is overwritten, and the save
      // succeeds.
      case LEFTOVER_BESIDE: dir.write("out.dat.partial", "half a save"); break;
    }
    ASSERT_EQ(0, made);

    std::string error;
    EXPECT_EQ(c.replaced, SafeFileWriter::replaceFile(path, "new", 3, error));
    if (!c.replaced) {
      // What is wrong at the name itself is reported as "cannot replace" the target. What blocks
      // the file beside it is reported as "cannot create" the partial file.
      const bool atName = c.setup == LINK_AT_NAME || c.setup == DEVICE_AT_NAME;
      EXPECT_EQ((atName ? "cannot replace '" + path : "cannot create '" + partial) + "'" + c.error, error);
    }
    EXPECT_EQ("outside", readFile(target));
    EXPECT_FALSE(std::filesystem::exists(outside.file("new.txt")));
    if (c.replaced) {
      EXPECT_EQ("new", readFile(path));
    }
  }
  // After the loop, /dev/full must still be a character device with no partial file created beside
  // it.
  struct stat device;
  ASSERT_EQ(0, stat("/dev/full", &device));
  EXPECT_TRUE(S_ISCHR(device.st_mode)) << "/dev/full is still a device";
  EXPECT_FALSE(std::filesystem::exists("/dev/full.partial"));
}

}  // namespace
