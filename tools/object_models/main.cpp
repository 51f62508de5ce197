// cubewright-object-models [DIRECTORY]: writes the models of the demo
// game's script objects and their material library into DIRECTORY (default
// game/obj_objects). The results are committed; run it again only to change them.

#include "../common/AssetFiles.h"
#include "ObjectModels.h"

int main(int argc, char** argv) {
  return writeAssets(argc, argv, "game/obj_objects", object_models::writeAll, "object models");
}
