#pragma once
// A drawable thing in the 3D world that can answer collision questions: the
// world scene, OBJ models and animated models. The order of the virtual
// operations is fixed.

#include "support/BasicVector.h"

class Object3D {
 public:
  Object3D() = default;
  Object3D(const Object3D&) = delete;
  Object3D& operator=(const Object3D&) = delete;

  virtual bool isCollidingPoint(const Float3& point) {
    (void)point;
    return false;
  }
  // True when moving from `from` to `to` collides; `out` then says where the
  // move may end. Every concrete object answers it.
  virtual bool isCollidingMove(const Float3& from, const Float3& to, Float3& out) = 0;
  virtual bool isCollidingSegment(const Float3& start, const Float3& end, Float3& out) {
    (void)start, (void)end, (void)out;
    return false;
  }
  virtual ~Object3D() = default;
  virtual void draw() = 0;

  Float3 position;  // where the owner puts the object; (0, 0, 0) at first
};
