#pragma once
#include <cstdio>
#include <string>

// Small stateless file-name and file helpers.
class FileManager {
 public:
  // True when `path` is a regular file that can be opened for reading. A
  // FIFO, a device or a directory is not, and is never waited on.
  static bool fileExists(const std::string& path);
  // Opens a regular file for reading in binary mode; anything else (missing,
  // unreadable, a FIFO, a device, a directory) gives null and the reason in
  // `problem` ("not a regular file", "No such file or directory", ...).
  static std::FILE* openForReading(const std::string& path, std::string& problem);
  // Everything up to and including the last '/' or '\', whichever is later;
  // empty when there is neither.
  static std::string getDirectory(const std::string& path);
  // The part after the last '/'; without '/', after the last '\'; else the whole path.
  static std::string getFileName(const std::string& path);
};
