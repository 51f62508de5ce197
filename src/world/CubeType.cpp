/*
 * Reads, writes and redefines the cube type record. A stored record is six length-prefixed face
 * names in face order, then four option bytes: noStretch, noDivide, noRandomOffset and collidable.
 * The reading constructor takes these fields in the same order that write emits them.
 */
#include "CubeType.h"

#include <algorithm>

#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"

namespace {

const char* const faceNameLengths[6] = {"top face name length",  "bottom face name length",
                                        "front face name length", "back face name length",
                                        "left face name length",  "right face name length"};
const char* const faceNames[6] = {"top face name",  "bottom face name", "front face name",
                                  "back face name", "left face name",   "right face name"};

// A name is stored as its length and its bytes; like a C string it ends at
// its first zero byte.
std::string readName(BinaryReader& in, int face) {
  int32_t length = in.readCount(faceNameLengths[face], 1);
  const char* bytes = reinterpret_cast<const char*>(in.take(static_cast<uint64_t>(length), faceNames[face]));
  // A stored name "ab\0cd" of length 5 comes back as "ab": the bytes after the zero are still
  // taken, so the reader stays at the start of the next field.
  return std::string(bytes, std::find(bytes, bytes + length, '\0'));
}

}  // namespace

CubeType::CubeType(unsigned char parNoStretch, unsigned char parNoDivide, unsigned char parNoRandomOffset,
                   const CubeFaceNames& names, bool parCollidable)
    : textureName(names),
      noStretch(parNoStretch),
      noDivide(parNoDivide),
      noRandomOffset(parNoRandomOffset),
      collidable(parCollidable) {}

CubeType::CubeType(BinaryReader& in) {
  for (int face = 0; face < 6; ++face) textureName[face] = readName(in, face);
  // Any nonzero byte reads as 1, so options read from a file are always 0 or 1. The other
  // constructor and redefine store the caller's bytes unchanged.
  noStretch = in.readByte("noStretch option") != 0;
  noDivide = in.readByte("noDivide option") != 0;
  noRandomOffset = in.readByte("noRandomOffset option") != 0;
  collidable = in.readByte("collidable flag") != 0;
}

void CubeType::write(BinaryWriter& out) const {
  for (const std::string& name : textureName) {
    out.writeInt32(static_cast<int32_t>(name.size()));
    out.writeBytes(name);
  }
  out.writeByte(noStretch);
  out.writeByte(noDivide);
  out.writeByte(noRandomOffset);
  // collidable is a bool, so it is written as exactly 0 or 1.
  out.writeByte(collidable ? 1 : 0);
}

void CubeType::redefine(unsigned char parNoStretch, unsigned char parNoDivide, unsigned char parNoRandomOffset,
                        const CubeFaceNames& names, bool parCollidable) {
  textureName = names;
  noStretch = parNoStretch;
  noDivide = parNoDivide;
  noRandomOffset = parNoRandomOffset;
  collidable = parCollidable;
}
