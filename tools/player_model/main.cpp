// cubewright-player-model [DIRECTORY]: writes the demo player's five OBJ
// frames, its material library and its texture into DIRECTORY (default
// game/obj_player). The results are committed; run it again only to change them.

#include "../common/AssetFiles.h"
#include "PlayerModel.h"

int main(int argc, char** argv) {
  return writeAssets(argc, argv, "game/obj_player", player_model::writeAll, "player model");
}
