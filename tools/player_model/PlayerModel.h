#pragma once
// The demo game's player: a blocky figure of ten boxes, written as five OBJ
// frames that share one material library and one texture. Frames 1 to 3 are
// the walking cycle (frame 1 standing, the legs forward and back in 2 and 3)
// and frames 4 and 5 the flight (arms spread, legs trailing).
//
// Model units: the feet stand on y = 0, the head ends at y = 38, the figure
// faces +z. The player loads its frames with scale 0.3, so it stands 11.4
// world units tall.

#include <string>
#include <vector>

namespace player_model {

constexpr int frameCount = 5;

// "player_frame<n>.obj" for n from 1.
std::string frameFileName(int frame);

// The OBJ text of frame `frame` (1 to frameCount).
std::string frameObj(int frame);
// The material library, "player.mtl".
std::string materialLibrary();
// The texture, "player.png": 64 x 64 RGB pixels, rows top first.
std::vector<unsigned char> texturePixels();
constexpr int textureSide = 64;

// Writes the frames, the library and the texture into `directory`; false
// (with a line on standard error) when a file cannot be written.
bool writeAll(const std::string& directory);

}  // namespace player_model
