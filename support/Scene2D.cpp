/*
 * Sets up the 2D view and maps window pixels into it. apply() recomputes scaleX and scaleY on each
 * call, and toViewCoordinates uses the last values unless followWindow is set. beginOverlay and
 * endOverlay must be called as a pair.
 */
#include "Scene2D.h"

#include <GL/glu.h>

#include "support/FatalReport.h"

void Scene2D::apply() {
  // A zero window side would divide by zero in the scale factors below.
  CHECK(windowSize.x() != 0 && windowSize.y() != 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is virtualSize.y() and top is 0, so y grows downwards.
  gluOrtho2D(0, virtualSize.x(), virtualSize.y(), 0);
  // Example: a virtual width of 640 on a 1280-pixel window gives 0.5, so window x 1000 maps to
  // 500.
  scaleX = float(virtualSize.x()) / float(windowSize.x());
  scaleY = float(virtualSize.y()) / float(windowSize.y());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Scene2D::beginDrawing() {
  apply();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
}

void Scene2D::beginOverlay() {
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT |
               GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  beginDrawing();
}

void Scene2D::endOverlay() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();  // last: it brings back the caller's matrix mode
}

Int2 Scene2D::toViewCoordinates(int x, int y) const {
  if (followWindow) return Int2(x, y);
  // The int conversion truncates towards zero.
  return Int2(int(float(x) * scaleX), int(float(y) * scaleY));
}
