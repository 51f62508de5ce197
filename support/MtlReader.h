#pragma once
// Reads an MTL material library into a model's materials: colours (Kd, Ka,
// Ks), shininess (Ns) and one texture per material from the map statements,
// with the "-s" scale option. Problems throw a ModelFileError naming the file
// and the line.

#include <string>

#include "support/ObjReader.h"

// Replaces `model`'s materials with those of the library `name`, found in the
// directory of the model's OBJ file. Material 0 is "default".
void glmReadMTL(const std::string& name, ObjModelData& model, const ModelFileSource& source);

// Map statements longer than this buffer (line break and terminator
// included) are skipped whole.
constexpr std::size_t mtlLineBuffer = 512;
