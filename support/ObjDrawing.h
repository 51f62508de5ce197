#pragma once
// Sends a model to OpenGL: glmDraw issues its groups as triangle batches with
// smooth normals, texture coordinates and materials; compileObjModel records
// that into a display list, which is what drawing a model calls.

#include <vector>

#include "support/ObjModelData.h"

// Draws `model` now. `textures` gives each material's texture name (0 for
// a material without texture). What the model does not set (the model-view
// matrix, whether texturing and lighting are on) is the caller's.
void glmDraw(const ObjModelData& model, const std::vector<unsigned int>& textures);

// A new display list holding glmDraw of `model`. Needs a current GL context.
unsigned int compileObjModel(const ObjModelData& model, const std::vector<unsigned int>& textures);
