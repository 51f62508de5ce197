#pragma once
// The window of a benchmark that draws, opened in a temporary working
// directory (opening it writes extensions.txt there) and closed with it.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "support/DeviceManager.h"

class BenchWindow {
 public:
  BenchWindow(const char* programPath, const char* title, bool multisampling) {
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
      std::cerr << "no temporary folder\n";
      std::exit(1);
    }
    DeviceManager::create(programPath, title, 800, 600, false, multisampling);
  }
  ~BenchWindow() {
    DeviceManager::destroy();
    unlink("extensions.txt");
    rmdir(folder);
  }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

 private:
  char folder[32] = "/tmp/cubewright-bench-XXXXXX";
};

// Hands the command line to Google Benchmark without the option
// --no-multisampling, and tells whether the window is to be multisampled
// (yes unless it was given).
inline bool initializeWindowBenchmark(int argc, char** argv) {
  bool multisampling = true;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-multisampling") == 0) multisampling = false;
    else rest.push_back(argv[i]);
  }
  int restCount = int(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  return multisampling;
}
