// cubewright-player-model [DIRECTORY]: writes the demo player's five OBJ
// frames, its material library and its texture into DIRECTORY (default
// game/obj_player). The results are committed; run it again only to change them.

#include <cstdio>
#include <filesystem>

#include "PlayerModel.h"

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : "game/obj_player";
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!player_model::writeAll(directory)) return 1;
  std::printf("player model written to %s\n", directory.c_str());
  return 0;
}
