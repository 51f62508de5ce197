/*
 * Keeps at most one DeviceManager behind the global pointer. create makes it and opens the device
 * through init, and destroy deletes it and clears the pointer so that create may run again; each
 * side CHECKs the pointer's state first.
 */
#include "DeviceManager.h"

#include "support/FatalReport.h"

DeviceManager* deviceManager = nullptr;

DeviceManager::DeviceManager(const std::string& programPath, const std::string& title, int width, int height,
                             bool fullscreen, bool multisampling) {
  init(programPath, title, width, height, fullscreen, multisampling);
}

void DeviceManager::create(const std::string& programPath, const std::string& title, int width, int height,
                           bool fullscreen, bool multisampling) {
  // A second create without a destroy in between fails this check.
  CHECK(deviceManager == NULL);
  deviceManager = new DeviceManager(programPath, title, width, height, fullscreen, multisampling);
}

void DeviceManager::destroy() {
  CHECK(deviceManager != NULL);
  delete deviceManager;
  // Cleared so that a later create passes its check.
  deviceManager = nullptr;
}
