#include "SceneRegionPainter.h"

#include <GL/gl.h>

#include "support/DrawingRoutines.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"
#include "support/VBO.h"

namespace {

// Textured, back faces as lines and front faces filled, back faces culled.
void texturedFaces() {
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);
  glEnable(GL_CULL_FACE);
}

}  // namespace

void SceneRegionPainter::beginRegions() {
  texturedFaces();
  scene.setLighting(false);
  // Meshes hold world coordinates.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(scene.viewMatrix);
}

// Unlit: beginRegions and endObjects leave the lighting off.
void SceneRegionPainter::drawMesh(const VBO& mesh) { mesh.draw(); }

void SceneRegionPainter::beginObjects() { scene.setLighting(true); }

void SceneRegionPainter::endObjects() {
  scene.setLighting(false);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(scene.viewMatrix);  // whatever the objects' drawing left
}

void SceneRegionPainter::drawOutline(const Float3& centre, float edge) {
  const Color remembered = GLManager::getCurrentColor();
  GLManager::setCurrentColor(Color(255, 255, 255, 255));
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(scene.viewMatrix);
  glTranslatef(centre.x(), centre.y(), centre.z());
  // Without textures the box is a wire box, drawn untextured on both sides.
  drawBox(nullptr, Float3(edge, edge, edge), Float3(1.f, 1.f, 1.f), false);
  glLoadMatrixf(scene.viewMatrix);
  texturedFaces();
  GLManager::setCurrentColor(remembered);
}
