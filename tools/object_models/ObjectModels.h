#pragma once
// The models of the demo game's script objects, written as OBJ files with
// their material library into game/obj_objects.
//
// The gem (type 0 in game/world.lua): an eight-faced crystal 3 units tall
// standing on y = 0, its widest point 2 units across at y = 1.8, in one
// shiny green material without a texture.

#include <string>

namespace object_models {

// "gem.obj", the OBJ text of the gem.
std::string gemObj();
// "objects.mtl", the material library of every object model.
std::string materialLibrary();

// Writes every model and the library into `directory`; false (with a line
// on standard error) when a file cannot be written.
bool writeAll(const std::string& directory);

}  // namespace object_models
