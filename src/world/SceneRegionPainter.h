#pragma once
// Draws the streamed regions into the 3D view: each region's mesh unlit in
// the camera's view, its script objects lit, and the editor's outlines as
// white wire cubes.

#include "RegionStreamer.h"

class Scene3D;

class SceneRegionPainter : public RegionPainter {
 public:
  // Draws in the view `scene` saved at its last apply.
  explicit SceneRegionPainter(Scene3D& scene) : scene(scene) {}

  void beginRegions() override;
  void drawMesh(const VBO& mesh) override;
  void beginObjects() override;
  void endObjects() override;
  void drawOutline(const Float3& centre, float edge) override;

 private:
  Scene3D& scene;
};
