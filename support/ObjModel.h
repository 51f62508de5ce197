#pragma once
// A drawable handle to one model of the model cache: making it loads the OBJ
// file or shares the model already loaded from the same name; destroying it
// lets go of the model.

#include <string>

#include "support/ModelCache.h"
#include "support/Object3D.h"

class ObjModel : public Object3D {
 public:
  // `scale` multiplies every vertex coordinate when the model is loaded;
  // `weldTolerance` above 0 welds vertices that close before drawing. An
  // empty name, or a file that cannot be loaded, ends the program.
  ObjModel(const std::string& parFilename, float scale, float weldTolerance,
           ModelCache& cache = ModelCache::shared());
  ~ObjModel() override;

  // True when the segment from `from` to `to` crosses one of the model's
  // triangles (in the model's own coordinates); `out` is then the crossing.
  bool isCollidingMove(const Float3& from, const Float3& to, Float3& out) override;
  // Calls the model's display list; the matrix, texturing and lighting are the caller's.
  void draw() override;

  const int modelIndex;  // the model's entry in the cache

 private:
  static int acquire(ModelCache& cache, const std::string& parFilename, float scale, float weldTolerance);

  ModelCache& cache;
};
