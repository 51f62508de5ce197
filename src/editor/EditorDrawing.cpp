/*
 * Draws the editor's overlays: red wire boxes and a red cross marking the cursor and selection in
 * the 3D scene, and 2D items (the menu box, white text and a column of a cube type's six face
 * textures). The wire box sets up the modelview around its centre, then reloads the scene's view
 * matrix and the caller's colour, so later drawing is unaffected; the cross keeps its changes
 * inside a pushed attribute set.
 */
#include "EditorDrawing.h"

#include <GL/gl.h>

#include <cmath>

#include "src/world/CubeTextureTable.h"
#include "support/DrawingRoutines.h"
#include "support/Font.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"

namespace {

const Color markerColour(255, 0, 0, 255);
const Color white(255, 255, 255, 255);
const Color menuBoxColour(0, 0, 0, 128);
const Int2 menuBoxSize(100, 30);
const int previewSize = 25, previewX = 10, previewTop = 60, previewSpacing = 60;

Float3 absolute(const Float3& v) { return Float3(std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())); }

}  // namespace

void drawEditorWireBox(const Scene3D& scene, const Float3& centre, const Float3& size) {
  const Color remembered = GLManager::getCurrentColor();
  GLManager::setCurrentColor(markerColour);
  glMatrixMode(GL_MODELVIEW);
  placeModelView(scene.viewMatrix, centre);
  drawBox(nullptr, size, Float3(1.f, 1.f, 1.f), false);  // a wire box; the usual state comes back
  // Reloading the plain view matrix undoes the placement at the box's centre, so the next draw
  // starts from the scene's view.
  glLoadMatrixf(scene.viewMatrix);
  GLManager::setCurrentColor(remembered);
}

void drawEditorSelection(const Scene3D& scene, const Float3& first, const Float3& second, bool withBox,
                         float markerSize) {
  const Float3 marker(markerSize, markerSize, markerSize);
  drawEditorWireBox(scene, first, marker);
  if (!withBox) return;
  drawEditorWireBox(scene, second, marker);
  // The midpoint and the absolute difference give the same box whichever corner comes first:
  // corners (0,0,0) and (-2,4,2) give centre (-1,2,1) and size (2,4,2).
  drawEditorWireBox(scene, (first + second) * 0.5f, absolute(second - first));
}

void drawEditorCross(const Scene3D& scene, const Float3& centre, float reach) {
  // glPopAttrib brings back the depth test, texturing, lighting, fog and current colour; with the
  // depth test off, the cross shows through cubes.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  GLManager::setCurrentColor(markerColour);
  glMatrixMode(GL_MODELVIEW);
  // With only the view matrix loaded, vertices are world points: each axis arm spans centre -
  // reach to centre + reach.
  glLoadMatrixf(scene.viewMatrix);
  glBegin(GL_LINES);
  for (int axis = 0; axis < 3; ++axis) {
    Float3 arm(0.f, 0.f, 0.f);
    arm[axis] = reach;
    const Float3 from = centre - arm, to = centre + arm;
    glVertex3f(from.x(), from.y(), from.z());
    glVertex3f(to.x(), to.y(), to.z());
  }
  glEnd();
  glPopAttrib();
}

void drawMenuBox(const Font& font, const Int2& viewSize) {
  // The box fills the view's top-right 100 x 30 pixels, black at alpha 128, with "Menu" at its
  // corner.
  const Int2 corner(viewSize.x() - menuBoxSize.x(), 0);
  GLManager::setCurrentColor(menuBoxColour);
  drawRect(corner, corner + menuBoxSize, true);
  drawEditorText(font, "Menu", corner.x(), corner.y());
}

void drawEditorText(const Font& font, const std::string& text, int x, int y) {
  GLManager::setCurrentColor(white);
  font.drawText(Float2(1.f, 1.f), text.c_str(), x, y);
}

void drawCubeTypePreview(CubeTextureTable& textures, int typeId) {
  textures.loadTextures(typeId);
  const CubeTypeTextures& ids = textures.texturesOf(typeId);
  GLManager::setCurrentColor(white);
  // Faces stack down the left edge, 25 pixels square at x 10, face k at y 60 + 60k, so face 5
  // starts at y 360.
  for (int face = 0; face < 6; ++face)
    drawTexturedRect(textures.glTextureOf(ids.face[face]), previewX, previewTop + face * previewSpacing, 0.f, 0.f,
                     1.f, 1.f, previewSize, previewSize);
}
