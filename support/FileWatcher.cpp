#include "FileWatcher.h"

FileWatcher::FileWatcher(const std::string& path, int64_t interval)
    : watched(path),
      interval(interval),
      nextLook(0),
      accepted(platform::fileStamp(path)),
      seen(accepted) {}

bool FileWatcher::changed(int64_t now) {
  if (now < nextLook) return false;
  nextLook = now + interval;
  platform::FileStamp stamp = platform::fileStamp(watched);
  // A new version is taken when two looks in a row find it.
  bool settled = stamp == seen;
  seen = stamp;
  if (!stamp.exists || stamp == accepted || !settled) return false;
  accepted = stamp;
  return true;
}
