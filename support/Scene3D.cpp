/*
 * Drives OpenGL from the 3D view's fields. apply() sets the drawing state, the projection and the
 * camera view. It stores that view in viewMatrix for placeAt, then configures the lights.
 * placeCamera moves the camera and re-applies the view. setFog and setLighting change OpenGL state
 * directly. mouseLook and turnCameraTowards only change the camera, which takes effect at the next
 * apply. The quadric is created with the object and freed with it.
 */
#include "Scene3D.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "support/DrawingRoutines.h"

Scene3D::Scene3D() : quadric(gluNewQuadric()) {}

Scene3D::~Scene3D() { gluDeleteQuadric(quadric); }

void Scene3D::apply() {
  if (lighting)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  // With LEQUAL, geometry drawn again at the same depth still passes the test.
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_BACK, GL_LINE);
  glPolygonMode(GL_FRONT, GL_FILL);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The near plane is fixed at 0.1, whatever farPlane is.
  gluPerspective(fov, aspect, 0.1, farPlane);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  float rotation[16];
  // The conjugate undoes the camera's rotation. Followed by the negative translation, it moves the
  // world so that the camera sits at the origin looking down its own axes.
  camera.orientation.conjugate().toMatrix(rotation);
  glMultMatrixf(rotation);
  glTranslatef(-camera.position.x(), -camera.position.y(), -camera.position.z());
  // The view is saved before any model transform, so placeAt can start again from the pure camera
  // view.
  glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrix);
  applyLights();
}

void Scene3D::applyLights() {
  static const float diffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  static const float specular[4] = {1, 1, 1, 1};
  static const float ambient[4] = {0.5f, 0.5f, 0.5f, 1};
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    if (!lights[i].enabled) continue;
    GLenum light = GL_LIGHT0 + i;
    bool attenuated = lights[i].attenuationDistance > 0;
    glLightf(light, GL_CONSTANT_ATTENUATION, 1);
    // Example: an attenuationDistance of 50 gives a linear factor of 0.02.
    glLightf(light, GL_LINEAR_ATTENUATION, attenuated ? 1 / lights[i].attenuationDistance : 0);
    glLightf(light, GL_QUADRATIC_ATTENUATION, attenuated ? 0.00005f : 0);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
    glLightfv(light, GL_AMBIENT, ambient);
  }
  // Positions go through the view just loaded, so they are world coordinates.
  for (int i = 0; i < LIGHT_COUNT; ++i)
    if (lights[i].enabled) glLightfv(GL_LIGHT0 + i, GL_POSITION, lights[i].position);
}

void Scene3D::setFog(Color colour, float distance) {
  fogDistance = distance;
  glEnable(GL_FOG);
  glHint(GL_FOG_HINT, GL_NICEST);
  // Example: a distance of 200 starts the fog at 150 and makes it full at 200. The density only
  // matters in the exponential modes, not in GL_LINEAR.
  glFogf(GL_FOG_START, distance * 3 / 4);
  glFogf(GL_FOG_END, distance);
  glFogf(GL_FOG_DENSITY, 0.35f);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  // Divided by 256, not 255: full intensity is 0.99609375.
  const float fogColour[4] = {colour.r / 256.f, colour.g / 256.f, colour.b / 256.f, colour.a / 256.f};
  glFogfv(GL_FOG_COLOR, fogColour);
}

void Scene3D::placeCamera(const Float3& target, float distance) {
  const double degrees = M_PI / 180;
  // Example: pitch 0 and yaw 0 give theta = phi = π/2, so the offset is (0, 0, distance): level
  // with the target, along +z.
  double theta = camera.pitch * degrees + M_PI / 2;
  double phi = M_PI / 2 - camera.yaw * degrees;
  camera.position = target + Float3(distance * std::sin(theta) * std::cos(phi), distance * std::cos(theta),
                                    distance * std::sin(theta) * std::sin(phi));
  apply();
}

void Scene3D::mouseLook(const Int2& position, bool turn) {
  if (turn) {
    // Moving the pointer up or left gives a positive turn.
    camera.rotatePitch(float(lastMousePosition.y() - position.y()));
    camera.rotateYaw(float(lastMousePosition.x() - position.x()));
  }
  lastMousePosition = position;
}

// The difference folded into -180 to 180, so that easing takes the short way
// round. The angles are never wrapped, so a difference may span several turns.
static float shortestTurn(float difference) { return std::remainder(difference, 360.f); }

void Scene3D::turnCameraTowards(float pitch, float yaw, float roll, int64_t periodDuration) {
  float dp = shortestTurn(camera.pitch - pitch);
  float dy = shortestTurn(camera.yaw - yaw);
  float dr = shortestTurn(0 - roll);
  // Example: a frame of 50000 µs gives k = 0.5, halfway to the target.
  float k = std::min(float(periodDuration) / 100000.f, 1.f);
  // Each angle becomes target + d·(1−k). Example: a pitch of 350 towards 10 gives dp = −20, then
  // 10 − 20·0.5 = 0, passing through 360 rather than turning back.
  camera.setRotation(Float3(pitch + dp - dp * k, yaw + dy - dy * k, roll + dr - dr * k));
}

void Scene3D::placeAt(const Float3& position) const { placeModelView(viewMatrix, position); }

void Scene3D::setLighting(bool on) {
  lighting = on;
  if (on)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  // Without lighting, normals would be computed for nothing.
  gluQuadricNormals(quadric, on ? GLU_SMOOTH : GLU_NONE);
}
