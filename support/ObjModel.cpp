/*
 * Ties one ObjModel to a ModelCache entry: construction acquires the entry by name, destruction
 * releases it, and collision and drawing look the entry up each time by its index.
 */
#include "ObjModel.h"

#include "support/FatalReport.h"
#include "support/ObjGeometry.h"

ObjModel::ObjModel(const std::string& parFilename, float scale, float weldTolerance, ModelCache& cache)
    : modelIndex(acquire(cache, parFilename, scale, weldTolerance)), cache(cache) {}

int ObjModel::acquire(ModelCache& cache, const std::string& parFilename, float scale, float weldTolerance) {
  // Runs before the cache is asked, because `acquire` is called from the initialiser list of the
  // const `modelIndex`.
  CHECK(parFilename != "");
  return cache.acquire(parFilename, scale, weldTolerance);
}

ObjModel::~ObjModel() { cache.release(modelIndex); }

bool ObjModel::isCollidingMove(const Float3& from, const Float3& to, Float3& out) {
  const ModelElement& element = cache.element(modelIndex);
  CHECK(element.model != nullptr);
  return glmSegmentCrossing(*element.model, from, to, out);
}

void ObjModel::draw() { cache.draw(modelIndex); }
