#include "ObjDrawing.h"

#include <GL/gl.h>

#include <iostream>

#include "support/FatalReport.h"

namespace {

const float noTextureScale[3] = {1.f, 1.f, 1.f};

void applyMaterial(const ObjMaterial& material) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
}

// The group's triangles, each corner as normal, texture coordinate, vertex.
// `scale` is null when the model has no texture coordinates.
void drawTriangles(const ObjModelData& model, const ObjGroup& group, const float* scale) {
  glBegin(GL_TRIANGLES);
  for (int index : group.triangles) {
    const ObjTriangle& triangle = model.triangles[index];
    for (int corner = 0; corner < 3; ++corner) {
      if (triangle.nindices[corner] > 0) glNormal3fv(&model.normals[triangle.nindices[corner] - 1][0]);
      if (scale != nullptr) {
        // Stored as (u, 1 - v). The file's v runs up from the picture's
        // bottom, scaled by "-s" from there; a texture's t runs down from
        // its top row.
        Float2 uv = triangle.tindices[corner] > 0 ? model.texcoords[triangle.tindices[corner] - 1] : Float2(0.f, 1.f);
        glTexCoord2f(uv.x() * scale[0], 1.f - (1.f - uv.y()) * scale[1]);
      }
      glVertex3fv(&model.vertices[triangle.vindices[corner] - 1][0]);
    }
  }
  glEnd();
}

}  // namespace

void glmDraw(const ObjModelData& model, const std::vector<unsigned int>& textures) {
  const bool withTexcoords = !model.texcoords.empty();
  const bool withMaterials = !model.materials.empty();
  if (!withTexcoords)
    std::cout << "glmDraw() warning: texture render mode requested with no texture coordinates defined." << std::endl;
  if (!withMaterials)
    std::cout << "glmDraw() warning: material render mode requested with no materials defined." << std::endl;
  if (withMaterials) glDisable(GL_COLOR_MATERIAL);
  CHECK_MSG(!withMaterials || textures.size() == model.materials.size(), "glmDraw: one texture per material");
  for (auto group = model.groups.rbegin(); group != model.groups.rend(); ++group) {
    if (!withMaterials) {
      drawTriangles(model, *group, withTexcoords ? noTextureScale : nullptr);
      continue;
    }
    const ObjMaterial& material = model.materials[group->material];
    const unsigned int texture = textures[group->material];
    applyMaterial(material);
    if (texture != 0) {
      glBindTexture(GL_TEXTURE_2D, texture);
    } else {
      // Whatever texture was bound last must not show on a plain material;
      // the caller's texturing comes back after the group.
      glPushAttrib(GL_ENABLE_BIT);
      glDisable(GL_TEXTURE_2D);
    }
    drawTriangles(model, *group, withTexcoords ? material.textureScale : nullptr);
    if (texture == 0) glPopAttrib();
  }
}

unsigned int compileObjModel(const ObjModelData& model, const std::vector<unsigned int>& textures) {
  unsigned int list = glGenLists(1);
  CHECK_MSG(list != 0, "compileObjModel: no display list for '" + model.path + "'");
  glNewList(list, GL_COMPILE);
  glmDraw(model, textures);
  glEndList();
  return list;
}
