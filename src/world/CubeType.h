#pragma once
// How the cubes of one kind look and behave: a picture per face, three
// texture-coordinate options and whether the cubes are collidable. Zones name
// their type by its index in the cube type list (CubeTypeManager).
//
// A type is a plain record: its face textures live in the cube texture
// table (CubeTextureTable), so reading, saving and collision do no GL work.

#include <array>
#include <string>

class BinaryReader;
class BinaryWriter;

// Face order of everything stored per face in a cube type and in meshes.
enum CubeFace { FACE_TOP, FACE_BOTTOM, FACE_FRONT, FACE_BACK, FACE_LEFT, FACE_RIGHT };  // +y -y +z -z -x +x

typedef std::array<std::string, 6> CubeFaceNames;

class CubeType {
 public:
  // The three options are stored inverted: 0 means the option is on.
  CubeType(unsigned char noStretch, unsigned char noDivide, unsigned char noRandomOffset,
           const CubeFaceNames& names, bool collidable);
  // Reads the type's record of a world file.
  explicit CubeType(BinaryReader& in);

  void write(BinaryWriter& out) const;
  // Gives the type new faces and options (the editor's redefinition; the
  // texture table swaps the pictures).
  void redefine(unsigned char noStretch, unsigned char noDivide, unsigned char noRandomOffset,
                const CubeFaceNames& names, bool collidable);

  // Set whenever the type is looked up for collision, meshing, saving or the
  // editor, cleared for all types at the start of every world update: a type
  // neither used nor previewed gives its face textures back.
  bool used = false;
  bool previewed = false;  // shown by the editor's preview; keeps its textures
  CubeFaceNames textureName;     // picture of each face, in face order
  unsigned char noStretch;       // 0: the texture spans the whole zone once; 1: once per cube
  unsigned char noDivide;        // 0: texture coordinates times 0.04; 1: as they are
  unsigned char noRandomOffset;  // 0: a random texture offset per zone; 1: none
  bool collidable;               // blocks points and hides neighbouring faces
};
