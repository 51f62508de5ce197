/*
 * Immediate-mode OpenGL drawing helpers: each draw routine opens its own glBegin/glEnd batch and
 * sends vertices in the current colour, after binding a texture or turning texturing off. The box
 * routines share one constant face table, walked by sendBoxFace, which turns each corner's signs
 * and texture indices into a position from the half size and a texture coordinate from the
 * caller's scale. The model-view helpers select GL_MODELVIEW before loading, translating, pushing
 * or popping, so they act on that matrix whatever mode the caller left.
 */
#include "DrawingRoutines.h"

#include <GL/freeglut.h>

void drawTexturedRect(unsigned int texture, int x, int y, float s0, float t0, float s1, float t1, int width,
                      int height) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glMatrixMode(GL_MODELVIEW);
  glBegin(GL_QUADS);
  // Summed in double: a rectangle at the end of int's range must not wrap around.
  const double right = double(x) + width, bottom = double(y) + height;
  // Corners go right-bottom, left-bottom, left-top, right-top, the same order as drawQuad's
  // texture coordinates, with t1 on the bottom edge and t0 on the top one.
  glTexCoord2f(s1, t1);
  glVertex2d(right, bottom);
  glTexCoord2f(s0, t1);
  glVertex2d(x, bottom);
  glTexCoord2f(s0, t0);
  glVertex2d(x, y);
  glTexCoord2f(s1, t0);
  glVertex2d(right, y);
  glEnd();
}

void drawQuad(const Int2 corners[4], unsigned int texture, bool flipX, bool flipY) {
  // Row i belongs to corners[i]; a flip maps 0 to 1 and 1 to 0 on its axis, so with flipX corner 0
  // gets (0, 1) instead of (1, 1).
  static const float texCoords[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glMatrixMode(GL_MODELVIEW);
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    float s = texCoords[i][0], t = texCoords[i][1];
    glTexCoord2f(flipX ? 1 - s : s, flipY ? 1 - t : t);
    glVertex2i(corners[i].x(), corners[i].y());
  }
  glEnd();
}

void drawRect(const Int2& a, const Int2& b, bool filled) {
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_MODELVIEW);
  // The four vertices b, (a.x, b.y), a, (b.x, a.y) go round the rectangle in order, so the same
  // list serves as a filled quad or as a closed outline.
  glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
  glVertex2i(b.x(), b.y());
  glVertex2i(a.x(), b.y());
  glVertex2i(a.x(), a.y());
  glVertex2i(b.x(), a.y());
  glEnd();
}

void drawBitmapText(const std::string& text, int x, int y) {
  glDisable(GL_TEXTURE_2D);
  glRasterPos2i(x, y);
  // Each byte goes to the toolkit as unsigned char, so bytes above 127 arrive as 128 to 255 and
  // not as negative codes.
  for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
}

namespace {

// One face of the box: its normal, the axis that insideOut mirrors, and its
// four corners as signs of the half sizes with texture coordinates given as
// indices into (0, u0, u1, u2).
struct BoxFace {
  float normal[3];
  int mirroredAxis;
  struct {
    float sign[3];
    int s, t;
  } corners[4];
};

// Texture indices pick from (0, texCoords x, y, z): the top face uses 1 and 3, so its s runs
// across x scaled by texCoords[0] and its t across z scaled by texCoords[2].
const BoxFace boxFaces[6] = {
    {{0, 1, 0}, 1, {{{-1, 1, -1}, 1, 3}, {{-1, 1, 1}, 1, 0}, {{1, 1, 1}, 0, 0}, {{1, 1, -1}, 0, 3}}},        // top
    {{0, -1, 0}, 1, {{{-1, -1, -1}, 1, 3}, {{1, -1, -1}, 0, 3}, {{1, -1, 1}, 0, 0}, {{-1, -1, 1}, 1, 0}}},  // bottom
    {{0, 0, 1}, 2, {{{-1, -1, 1}, 0, 2}, {{1, -1, 1}, 1, 2}, {{1, 1, 1}, 1, 0}, {{-1, 1, 1}, 0, 0}}},       // front
    {{0, 0, -1}, 2, {{{-1, 1, -1}, 1, 0}, {{1, 1, -1}, 0, 0}, {{1, -1, -1}, 0, 2}, {{-1, -1, -1}, 1, 2}}},  // back
    {{-1, 0, 0}, 0, {{{-1, -1, -1}, 0, 2}, {{-1, -1, 1}, 3, 2}, {{-1, 1, 1}, 3, 0}, {{-1, 1, -1}, 0, 0}}},  // left
    {{1, 0, 0}, 0, {{{1, -1, -1}, 3, 2}, {{1, 1, -1}, 3, 0}, {{1, 1, 1}, 0, 0}, {{1, -1, 1}, 0, 2}}},       // right
};

void sendBoxFace(const BoxFace& face, const Float3& half, const float texCoordValues[4], bool insideOut) {
  glNormal3fv(face.normal);
  for (const auto& corner : face.corners) {
    float p[3];
    for (int axis = 0; axis < 3; ++axis) {
      float sign = corner.sign[axis];
      // Negating only the face's own normal axis moves the face through the centre to the opposite
      // side while keeping the vertex order, and so the winding; the normal sent stays the face's
      // own, so the top face turned inside out lies at y = -half.y with normal +y.
      if (insideOut && axis == face.mirroredAxis) sign = -sign;
      p[axis] = sign * half[axis];
    }
    glTexCoord2f(texCoordValues[corner.s], texCoordValues[corner.t]);
    glVertex3fv(p);
  }
}

}  // namespace

void drawBox(const unsigned int* textures, const Float3& size, const Float3& texCoords, bool insideOut) {
  const Float3 half = size / 2.f;
  // Index 0 always gives the texture coordinate 0.
  const float texCoordValues[4] = {0, texCoords[0], texCoords[1], texCoords[2]};
  // All six faces are drawn as outlines with culling off, so that the far side shows too;
  // afterwards the back-line, front-fill, culled and textured state is set as fixed values, not
  // restored from what was found on entry.
  if (textures == nullptr) {
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    for (const BoxFace& face : boxFaces) sendBoxFace(face, half, texCoordValues, insideOut);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    return;
  }
  // A texture can only be bound outside a batch: reopen it when the texture changes.
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glBegin(GL_QUADS);
  for (int i = 0; i < 6; ++i) {
    // A face with the same texture as the one before stays in the open batch, so six equal names
    // give one glBegin/glEnd.
    if (i > 0 && textures[i] != textures[i - 1]) {
      glEnd();
      glBindTexture(GL_TEXTURE_2D, textures[i]);
      glBegin(GL_QUADS);
    }
    sendBoxFace(boxFaces[i], half, texCoordValues, insideOut);
  }
  glEnd();
}

static void bindUnlessKept(int texture) {
  // Only -1 keeps the current binding; any other value is converted to a texture name and bound.
  if (texture != -1) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
}

void drawHorizontalQuad(const Float2& size, int texture, const Float2& texCoords, bool downward) {
  bindUnlessKept(texture);
  const float w = size.x() / 2, d = size.y() / 2, u = texCoords.x(), v = texCoords.y();
  glBegin(GL_QUADS);
  // The downward quad lists the same four points in reverse order, so its winding turns with its
  // normal, while each point keeps its texture coordinate and the picture is not mirrored.
  if (!downward) {
    glNormal3f(0, 1, 0);
    glTexCoord2f(u, v), glVertex3f(-w, 0, -d);
    glTexCoord2f(u, 0), glVertex3f(-w, 0, d);
    glTexCoord2f(0, 0), glVertex3f(w, 0, d);
    glTexCoord2f(0, v), glVertex3f(w, 0, -d);
  } else {
    glNormal3f(0, -1, 0);
    glTexCoord2f(u, v), glVertex3f(-w, 0, -d);
    glTexCoord2f(0, v), glVertex3f(w, 0, -d);
    glTexCoord2f(0, 0), glVertex3f(w, 0, d);
    glTexCoord2f(u, 0), glVertex3f(-w, 0, d);
  }
  glEnd();
}

void drawCornerQuad(int texture, const Float3 corners[4], const Float2& texCoords) {
  bindUnlessKept(texture);
  const float u = texCoords.x(), v = texCoords.y();
  // Corner i gets these in turn, as in the upward horizontal quad: corners[0] takes the full (u,
  // v) and corners[2] the origin.
  const float texCoordsPerCorner[4][2] = {{u, v}, {u, 0}, {0, 0}, {0, v}};
  glBegin(GL_QUADS);
  glNormal3f(0, -1, 0);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2fv(texCoordsPerCorner[i]);
    glVertex3f(corners[i].x(), corners[i].y(), corners[i].z());
  }
  glEnd();
}

void rotateXYZ(float x, float y, float z) {
  // Each glRotatef multiplies on the right, so a vertex is turned about z first, then y, then x.
  glRotatef(x, 1, 0, 0);
  glRotatef(y, 0, 1, 0);
  glRotatef(z, 0, 0, 1);
}

void placeModelView(const float viewMatrix[16], const Float3& position) {
  glMatrixMode(GL_MODELVIEW);
  // Loading replaces the model-view matrix, so any earlier translation or rotation is lost; a
  // SavedModelView around the call brings it back.
  glLoadMatrixf(viewMatrix);
  glTranslatef(position.x(), position.y(), position.z());
}

void translateModelView(const Float3& offset) {
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(offset.x(), offset.y(), offset.z());
}

SavedModelView::SavedModelView() {
  glMatrixMode(GL_MODELVIEW);
  // One slot of the model-view stack is used per live instance; nested instances give their
  // matrices back in reverse order as they end.
  glPushMatrix();
}

SavedModelView::~SavedModelView() {
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
