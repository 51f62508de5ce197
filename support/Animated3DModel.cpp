/*
 * Builds a flip-book model from frames that are either loaded as ObjModels from files or handed
 * over, then steps through a frame range on a millisecond clock each time it is drawn. Range and
 * frame checks go through CHECK_MSG. Drawing and collision both use the frame that current()
 * picks, after it checks that index against the frame list.
 */
#include "Animated3DModel.h"

#include <algorithm>
#include <climits>

#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/ObjModel.h"

namespace {

std::vector<std::unique_ptr<Object3D>> loadFrames(const std::vector<std::string>& fileNames, float scale,
                                                  ModelCache& cache) {
  // Checked here because this runs before the delegated constructor, whose own check would
  // otherwise meet an empty list.
  CHECK_MSG(!fileNames.empty(), "Animated3DModel: a model needs at least one frame file");
  std::vector<std::unique_ptr<Object3D>> frames;
  for (const std::string& name : fileNames) frames.emplace_back(new ObjModel(name, scale, 0.f, cache));
  return frames;
}

}  // namespace

Animated3DModel::Animated3DModel(const std::vector<std::string>& fileNames, float scale, ModelCache& cache,
                                 Clock clock)
    : Animated3DModel(loadFrames(fileNames, scale, cache), std::move(clock)) {}

Animated3DModel::Animated3DModel(std::vector<std::unique_ptr<Object3D>> frameList, Clock clock)
    : frames(std::move(frameList)), clock(clock ? std::move(clock) : Clock(getTimeMilliseconds)) {
  CHECK_MSG(!frames.empty(), "Animated3DModel: a model needs at least one frame");
  // The whole list is the range at first: 3 frames give 0 to 2.
  idFrameMax = static_cast<int>(frames.size()) - 1;
}

std::string Animated3DModel::describeRange(int idFrameMin, int idFrameMax) const {
  return "Animated3DModel::setFrameRange: frames " + std::to_string(idFrameMin) + " to " +
         std::to_string(idFrameMax) + " of " + std::to_string(frames.size());
}

void Animated3DModel::checkRangeEnd(int idFrameMin, std::size_t idFrameMax) const {
  CHECK_MSG(idFrameMax < frames.size(), describeRange(idFrameMin, static_cast<int>(idFrameMax)));
}

void Animated3DModel::setFrameRange(int idFrameMin, int idFrameMax) {
  CHECK_MSG(idFrameMin < idFrameMax && idFrameMin >= 0, describeRange(idFrameMin, idFrameMax));
  checkRangeEnd(idFrameMin, static_cast<std::size_t>(idFrameMax));  // not negative: above a minimum of 0 or more
  this->idFrameMin = idFrameMin;
  this->idFrameMax = idFrameMax;
  // Only an outside frame moves: with current frame 5 and a new range of 1 to 3, it becomes 1.
  if (currentFrame > idFrameMax || currentFrame < idFrameMin) currentFrame = idFrameMin;
}

bool Animated3DModel::isCollidingMove(const Float3& from, const Float3& to, Float3& out) {
  return current().isCollidingMove(from, to, out);
}

void Animated3DModel::draw() {
  step();
  current().draw();
}

void Animated3DModel::step() {
  // nextFrameTime starts at 0, so the first draw steps at once: with 3 frames and forward false,
  // frame 0 goes to -1, wraps to 2, and the next step waits until 500 ms later.
  if (!(clock() > nextFrameTime && playing)) return;
  // Far-off steps saturate instead of wrapping the int.
  nextFrameTime = static_cast<int>(std::min<long long>(static_cast<long long>(clock()) + frameDuration, INT_MAX));
  if (forward) {
    if (++currentFrame > idFrameMax) currentFrame = idFrameMin;
  } else {
    if (--currentFrame < idFrameMin) currentFrame = idFrameMax;
  }
}

Object3D& Animated3DModel::current() {
  // Re-checked at each use, since frames and currentFrame are public and can be changed from
  // outside.
  CHECK_MSG(currentFrame >= 0 && currentFrame < static_cast<int>(frames.size()),
            "Animated3DModel: current frame " + std::to_string(currentFrame) + " of " +
                std::to_string(frames.size()));
  return *frames[currentFrame];
}
