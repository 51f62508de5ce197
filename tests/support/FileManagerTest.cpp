#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/FileManager.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TempDir.h"

TEST(FileManager, SeparatorRules) {
  struct Case {
    const char* path;
    const char* directory;
    const char* fileName;
  };
  const Case cases[] = {
      {"saves\\a/b\\c", "saves\\a/b\\", "b\\c"},  // '/' wins for the name, the later one for the directory
      {"model.obj", "", "model.obj"},
      {"obj/tree/tree.obj", "obj/tree/", "tree.obj"},
      {"C:\\games\\world.dat", "C:\\games\\", "world.dat"},
      {"dir/", "dir/", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.directory, FileManager::getDirectory(c.path)) << c.path;
    EXPECT_EQ(c.fileName, FileManager::getFileName(c.path)) << c.path;
  }
}

// Nothing ever writes to the FIFO: a reader that opened it the usual way
// would wait for ever, so each check runs in a child that must end quickly.
TEST(FileManager, OnlyRegularFilesAreOpened) {
  TempDir dir;
  const std::string file = dir.write("world.dat", "x");
  const std::string link = dir.file("link.dat");
  ASSERT_EQ(0, symlink(file.c_str(), link.c_str()));
  const std::string fifo = dir.file("fifo.png");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const struct {
    std::string path;
    const char* problem;  // empty: opened
  } cases[] = {
      {file, ""},
      {link, ""},  // a link to a regular file is read through
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir.path(), "not a regular file"},
      {dir.file("missing"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    ChildResult result = runInChild(
        [&] {
          std::string problem;
          std::FILE* opened = FileManager::openForReading(c.path, problem);
          std::printf("%d %d %s", opened != nullptr, FileManager::fileExists(c.path), problem.c_str());
        },
        10);
    EXPECT_FALSE(result.timedOut) << c.path;
    const bool regular = c.problem[0] == '\0';
    EXPECT_EQ(regular ? "1 1 " : std::string("0 0 ") + c.problem, result.out) << c.path;
  }
}

TEST(FileManager, FileExistsOnlyForReadableFiles) {
  TempDir dir;
  std::string file = dir.write("world.dat", "x");
  EXPECT_TRUE(FileManager::fileExists(file));
  EXPECT_TRUE(FileManager::fileExists(dir.write("empty", "")));
  EXPECT_FALSE(FileManager::fileExists(dir.file("missing.dat")));
  EXPECT_FALSE(FileManager::fileExists(dir.path()));  // a directory is not a file
  if (geteuid() != 0) {  // root reads everything
    chmod(file.c_str(), 0);
    EXPECT_FALSE(FileManager::fileExists(file));
  }
}
