#include <gtest/gtest.h>

#include <GL/glu.h>

#include <vector>

#include "support/DrawingRoutines.h"
#include "support/GLManager.h"
#include "support/Scene2D.h"
#include "tests/common/TestWindow.h"

namespace {

// The state a picture laid over a frame could disturb, as numbers.
std::vector<double> drawingState() {
  std::vector<double> state(32);
  glGetDoublev(GL_PROJECTION_MATRIX, &state[0]);
  glGetDoublev(GL_MODELVIEW_MATRIX, &state[16]);
  for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_TEXTURE_2D, GL_BLEND})
    state.push_back(glIsEnabled(capability));
  for (GLenum query : {GL_MATRIX_MODE, GL_CULL_FACE_MODE, GL_TEXTURE_BINDING_2D, GL_BLEND_SRC, GL_BLEND_DST}) {
    GLint value = 0;
    glGetIntegerv(query, &value);
    state.push_back(value);
  }
  GLint polygonModes[2];
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  state.insert(state.end(), polygonModes, polygonModes + 2);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  state.insert(state.end(), colour, colour + 4);
  return state;
}

TEST(Scene2DOverlay, PutsBackTheStateTheCallerLeft) {
  resetTestWindow();
  glPushAttrib(GL_ALL_ATTRIB_BITS);  // the other tests' state, for after this one
  // A frame in the middle of 3D drawing: perspective, a moved camera, depth
  // test and lighting on, back faces culled and drawn as points.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60, 4.0 / 3.0, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glPolygonMode(GL_FRONT, GL_LINE);
  glPolygonMode(GL_BACK, GL_POINT);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, quadrantTexture());
  glColor4ub(10, 20, 30, 40);
  const std::vector<double> before = drawingState();

  GLManager::scene2D->beginOverlay();
  glEnable(GL_BLEND);
  glColor4ub(0, 0, 0, 128);
  drawRect(Int2(0, 0), GLManager::scene2D->virtualSize, true);  // turns texturing off
  GLManager::scene2D->endOverlay();

  EXPECT_EQ(before, drawingState());
  glPopAttrib();
  GLManager::scene2D->apply();
}

}  // namespace
