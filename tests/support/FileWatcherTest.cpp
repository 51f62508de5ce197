/*
 * Checks FileWatcher against a clock the test advances by hand. changed(now) looks at the file at
 * most once per interval. It reports true only when a new stamp has been seen at two looks in a
 * row, and then stays false until the next change. A file renamed over the watched one counts as a
 * change even when its size and time match. Removal is no change, but a file that comes back is
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/FileWatcher.h"
#include "tests/common/TempDir.h"

namespace {

// Every look below advances the clock by exactly this amount.
const int64_t interval = FileWatcher::defaultIntervalMicroseconds;

// Sets a file's modification time to `seconds` after the epoch.
void setModified(const std::string& path, long seconds) {
  // Both the access and the modification time are set; flags 0 follows links.
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// Each case changes the watched file (or not) between looks; `answers` are
// what the watcher says at the looks that follow, one interval apart.
TEST(FileWatcher, AnnouncesEachSettledChangeOnce) {
  struct Case {
    const char* what;
    std::function<void(TempDir&, const std::string&)> change;
    std::vector<bool> answers;
  };
  // For the longer file the first look after the change sees the new stamp and answers false. The
  // next look finds it unchanged and answers true, and later looks answer false.
  const Case cases[] = {
      {"no change", [](TempDir&, const std::string&) {}, {false, false, false}},
      {"a longer file: announced at the second look that finds it, then never again",
       [](TempDir& dir, const std::string&) { dir.write("script.lua", "print(2)  -- longer"); },
       {false, true, false, false}},
      {"the same size, a new modification time",
       [](TempDir& dir, const std::string& path) {
         dir.write("script.lua", "print(2)");
         // Same size as "print(1)", so only the time (1000 against 500) differs.
         setModified(path, 1000);
       },
       {false, true, false}},
      {"another file renamed over it, of the same size and time",
       [](TempDir& dir, const std::string& path) {
         std::string other = dir.write("other.lua", "print(2)");
         // Same content and time as the original, so size and time alone cannot reveal the swap.
         setModified(other, 500);
         ASSERT_EQ(0, std::rename(other.c_str(), path.c_str()));
       },
       {false, true, false}},
      {"removed: no change", [](TempDir&, const std::string& path) { std::remove(path.c_str()); },
       {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.write("script.lua", "print(1)");
    setModified(path, 500);
    FileWatcher watcher(path);
    int64_t now = 1000000;
    // The first call only takes the starting stamp.
    EXPECT_FALSE(watcher.changed(now)) << "the state at the start is no change";
    c.change(dir, path);
    for (bool expected : c.answers) EXPECT_EQ(expected, watcher.changed(now += interval));
  }
}

TEST(FileWatcher, WaitsUntilTheFileKeepsItsStampAndLooksOnlyEveryInterval) {
  TempDir dir;
  const std::string path = dir.write("script.lua", "a");
  FileWatcher watcher(path);
  int64_t now = 1000000;
  EXPECT_FALSE(watcher.changed(now));
  dir.write("script.lua", "ab");  // still being written ...
  EXPECT_FALSE(watcher.changed(now += interval));
  dir.write("script.lua", "abc");  // ... and again
  EXPECT_FALSE(watcher.changed(now += interval));
  // One microsecond short of the interval, so no look happens. now is not advanced, so the next
  // call does look.
  EXPECT_FALSE(watcher.changed(now + interval - 1)) << "no look before the interval has passed";
  // "abc" was seen at the previous look and is unchanged now, so the change counts as settled.
  EXPECT_TRUE(watcher.changed(now += interval)) << "settled";

  std::remove(path.c_str());
  EXPECT_FALSE(watcher.changed(now += interval));
  EXPECT_FALSE(watcher.changed(now += interval));
  dir.write("script.lua", "abcd");
  // The file's return is seen here and confirmed at the next look.
  EXPECT_FALSE(watcher.changed(now += interval));
  EXPECT_TRUE(watcher.changed(now += interval)) << "a file that comes back is a change";
}

}  // namespace
