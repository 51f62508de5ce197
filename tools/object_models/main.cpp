// cubewright-object-models [DIRECTORY]: writes the models of the demo
// game's script objects and their material library into DIRECTORY (default
// game/obj_objects). The results are committed; run it again only to change them.

#include <cstdio>
#include <filesystem>

#include "ObjectModels.h"

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : "game/obj_objects";
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!object_models::writeAll(directory)) return 1;
  std::printf("object models written to %s\n", directory.c_str());
  return 0;
}
