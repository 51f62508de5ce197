#pragma once
// A flip-book of models: every frame is a whole model, and each draw shows
// the current frame after stepping to the next one once the frame's time is
// up. Frames are stepped downwards unless `forward` is set, wrapping inside
// [idFrameMin, idFrameMax]; a model that is not drawn does not advance.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ModelCache.h"
#include "support/Object3D.h"

class Animated3DModel : public Object3D {
 public:
  // A millisecond clock; getTimeMilliseconds unless a test drives one.
  using Clock = std::function<int()>;

  // One ObjModel per file name, in order, each with `scale` and no welding.
  // An empty list of names ends the program.
  Animated3DModel(const std::vector<std::string>& fileNames, float scale, ModelCache& cache = ModelCache::shared(),
                  Clock clock = Clock());
  // The given frames, owned from now on (at least one).
  Animated3DModel(std::vector<std::unique_ptr<Object3D>> frames, Clock clock);

  // Both checks end the program: the range must hold at least two frames
  // from 0 up, and end inside the frames. The current frame moves to the
  // minimum when it lies outside the new range.
  void setFrameRange(int idFrameMin, int idFrameMax);

  // The current frame's answer.
  bool isCollidingMove(const Float3& from, const Float3& to, Float3& out) override;
  // Steps (see step) and draws the current frame.
  void draw() override;
  // The step of draw: when the clock is past nextFrameTime and the model is
  // playing, moves one frame and sets the next step frameDuration later.
  void step();

  std::vector<std::unique_ptr<Object3D>> frames;
  int idFrameMin = 0;
  int idFrameMax;  // the number of frames - 1 at first
  int currentFrame = 0;
  int frameDuration = 500;  // milliseconds per frame
  int nextFrameTime = 0;    // clock reading after which the next step happens
  bool forward = false;
  bool playing = true;

 private:
  Object3D& current();
  std::string describeRange(int idFrameMin, int idFrameMax) const;
  void checkRangeEnd(int idFrameMin, std::size_t idFrameMax) const;

  Clock clock;
};
