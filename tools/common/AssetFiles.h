#pragma once
// What the asset tools (the demo's models) share: writing their text files
// and their command line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Writes `text` as the whole of `path`; false, with a line on standard
// error, when it cannot.
inline bool writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// The whole of a tool TOOL [DIRECTORY]: makes DIRECTORY (by default
// `defaultDirectory`), has `writeAll` write the assets into it and says so
// ("`what` written to DIRECTORY"). Returns the exit status.
inline int writeAssets(int argc, char** argv, const char* defaultDirectory,
                       bool (*writeAll)(const std::string& directory), const char* what) {
  const std::string directory = argc > 1 ? argv[1] : defaultDirectory;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!writeAll(directory)) return 1;
  std::printf("%s written to %s\n", what, directory.c_str());
  return 0;
}
