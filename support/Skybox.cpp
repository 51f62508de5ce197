/*
 * Draws a textured box around the camera. Six sprites are taken from the shared sprite manager at
 * construction and handed back in the destructor. textures caches their ids in the order drawBox
 * receives them: top, bottom, front, back, left and right.
 */
#include "Skybox.h"

#include <GL/gl.h>

#include "support/DrawingRoutines.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"
#include "support/SpriteManager.h"

Skybox::Skybox(const std::string& top, const std::string& bottom, const std::string& front, const std::string& back,
               const std::string& left, const std::string& right, float size)
    : size(size, size, size) {
  const std::string* names[6] = {&top, &bottom, &front, &back, &left, &right};
  for (int face = 0; face < 6; ++face) {
    sprites[face] = GLManager::spriteManager->createSprite(*names[face], HOTSPOT_TOP_LEFT);
    textures[face] = sprites[face]->getTexture();
  }
}

Skybox::~Skybox() {
  for (Sprite* sprite : sprites) GLManager::spriteManager->removeSprite(sprite);
}

void Skybox::draw() const {
  // Opaque white, so that a colour left by earlier drawing does not tint the faces.
  glColor4ub(255, 255, 255, 255);
  SavedModelView saved;
  // Centring the box on the camera keeps its faces at the same distance however the camera moves.
  GLManager::scene3D->placeAt(GLManager::scene3D->camera.position);
  drawBox(textures, size, Float3(1.f, 1.f, 1.f), true);
}
