#pragma once
// Tells when a file has changed, by looking at its stamp (size, modification
// time, which file the name designates) every so often: cheap enough to ask
// once a frame, and with no notification service to set up. A change is
// announced once the file has kept its new stamp over a whole interval, so
// that a file still being written is not taken half-way. A file that is
// gone is no change; its return is one.

#include <cstdint>
#include <string>

#include "platform/Platform.h"

class FileWatcher {
 public:
  static constexpr int64_t defaultIntervalMicroseconds = 250000;

  // Watches `path` from its state now; `interval` in microseconds between
  // two looks, the first of which is made at the first question.
  explicit FileWatcher(const std::string& path, int64_t interval = defaultIntervalMicroseconds);

  // True once for each settled change; `now` in monotonic microseconds.
  // Between two looks it answers false without looking.
  bool changed(int64_t now);
  bool changed() { return changed(platform::monotonicMicroseconds()); }

  const std::string& path() const { return watched; }

 private:
  std::string watched;
  int64_t interval;
  int64_t nextLook;
  platform::FileStamp accepted;  // the version last announced (or found at the start)
  platform::FileStamp seen;      // what the last look found
};
