/*
 * Path helpers that split strings without touching the disk, and an existence test and an opener
 * that go through the platform layer.
 */
#include "FileManager.h"

#include "platform/Platform.h"

bool FileManager::fileExists(const std::string& path) {
  std::string problem;
  std::FILE* file = openForReading(path, problem);
  // The reason in `problem` is dropped; an opened file is closed at once, so the test leaves no
  // file open.
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::FILE* FileManager::openForReading(const std::string& path, std::string& problem) {
  return platform::openRegularFileForReading(path, problem);
}

std::string FileManager::getDirectory(const std::string& path) {
  // Both separators count: "a/b\c.txt" gives "a/b\".
  std::string::size_type last = path.find_last_of("/\\");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string FileManager::getFileName(const std::string& path) {
  // "a\b/c" gives "c", and "a/b\c" gives "b\c".
  std::string::size_type last = path.rfind('/');
  if (last == std::string::npos) last = path.rfind('\\');
  return last == std::string::npos ? path : path.substr(last + 1);
}
