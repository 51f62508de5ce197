#pragma once
// The window of a benchmark that draws, opened in a temporary working
// directory (opening it writes extensions.txt there) and closed with it.

#include <unistd.h>

#include <cstdlib>
#include <iostream>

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
