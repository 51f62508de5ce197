#include "PlayerModel.h"

#include <png.h>

#include <cmath>
#include <cstdio>

#include "../common/AssetFiles.h"

namespace player_model {

namespace {

// Parts of the texture, in pixels from its top-left corner.
enum Region { FACE, HAIR, SKIN, SHIRT_FRONT, SHIRT, TROUSERS, SHOES, REGION_COUNT };
struct Rect {
  int x, y, w, h;
};
const Rect regions[REGION_COUNT] = {{0, 0, 16, 16},   {16, 0, 16, 16},  {32, 0, 16, 16}, {0, 16, 16, 16},
                                    {16, 16, 16, 16}, {32, 16, 16, 16}, {48, 16, 16, 16}};

// Box faces, each as four corners counter-clockwise seen from outside:
// which end of x, y and z (0 low, 1 high) each corner takes. Every face
// shows its region upright, corner by corner at (s, t) = (0, 1), (1, 1),
// (1, 0), (0, 0), with t = 0 the region's top row.
enum Face { FRONT, BACK, RIGHT, LEFT, TOP, BOTTOM, FACE_COUNT };
const int faceCorners[FACE_COUNT][4][3] = {
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // +z, the way the figure faces
    {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},  // -z
    {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}},  // +x
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // -x
    {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}},  // +y
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // -y
};
const int cornerST[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// The limbs turn about their joints; the head and the body stay.
enum Limb { STILL, ARM_LEFT, ARM_RIGHT, LEG_LEFT, LEG_RIGHT };

struct Box {
  const char* group;
  float low[3], high[3];
  Region faces[FACE_COUNT];  // front, back, right (+x), left (-x), top, bottom
  Limb limb;
};

// The figure's left is +x, as it faces +z.
const Box boxes[] = {
    {"head", {-4, 30, -4}, {4, 38, 4}, {FACE, HAIR, SKIN, SKIN, HAIR, SKIN}, STILL},
    {"body", {-6, 16, -3}, {6, 30, 3}, {SHIRT_FRONT, SHIRT, SHIRT, SHIRT, SHIRT, TROUSERS}, STILL},
    {"arm_left", {6, 18, -2}, {10, 30, 2}, {SHIRT, SHIRT, SHIRT, SHIRT, SHIRT, SHIRT}, ARM_LEFT},
    {"hand_left", {6, 14, -2}, {10, 18, 2}, {SKIN, SKIN, SKIN, SKIN, SKIN, SKIN}, ARM_LEFT},
    {"arm_right", {-10, 18, -2}, {-6, 30, 2}, {SHIRT, SHIRT, SHIRT, SHIRT, SHIRT, SHIRT}, ARM_RIGHT},
    {"hand_right", {-10, 14, -2}, {-6, 18, 2}, {SKIN, SKIN, SKIN, SKIN, SKIN, SKIN}, ARM_RIGHT},
    {"leg_left", {0.5f, 3, -2.5f}, {5.5f, 16, 2.5f}, {TROUSERS, TROUSERS, TROUSERS, TROUSERS, TROUSERS, TROUSERS},
     LEG_LEFT},
    {"shoe_left", {0.5f, 0, -2.5f}, {5.5f, 3, 3.5f}, {SHOES, SHOES, SHOES, SHOES, SHOES, SHOES}, LEG_LEFT},
    {"leg_right", {-5.5f, 3, -2.5f}, {-0.5f, 16, 2.5f}, {TROUSERS, TROUSERS, TROUSERS, TROUSERS, TROUSERS, TROUSERS},
     LEG_RIGHT},
    {"shoe_right", {-5.5f, 0, -2.5f}, {-0.5f, 3, 3.5f}, {SHOES, SHOES, SHOES, SHOES, SHOES, SHOES}, LEG_RIGHT},
};

// Joints: shoulders and hips.
const float joints[5][3] = {{0, 0, 0}, {8, 29, 0}, {-8, 29, 0}, {3, 16, 0}, {-3, 16, 0}};

// Degrees. A swing moves the limb's far end forward (+z); a spread lifts
// both arms sideways, away from the body.
struct Pose {
  float swing[5];  // by limb
  float spread;
};
const Pose poses[frameCount] = {
    {{0, 0, 0, 0, 0}, 0},          // standing, also the walk's middle
    {{0, -20, 20, 25, -25}, 0},    // left leg forward, right arm forward
    {{0, 20, -20, -25, 25}, 0},    // right leg forward, left arm forward
    {{0, 0, 0, -15, -15}, 70},     // flight: arms out, legs trailing
    {{0, 0, 0, -15, -15}, 100},    // flight: arms a little above level
};

struct Point {
  double x, y, z;
};

// `p` turned as the pose turns the limb.
Point posed(Point p, Limb limb, const Pose& pose) {
  if (limb == STILL) return p;
  const float* joint = joints[limb];
  double x = p.x - joint[0], y = p.y - joint[1], z = p.z - joint[2];
  const double swing = -pose.swing[limb] * M_PI / 180.0;  // about x: -angle brings the far end to +z
  double y1 = y * std::cos(swing) - z * std::sin(swing), z1 = y * std::sin(swing) + z * std::cos(swing);
  double spread = (limb == ARM_LEFT ? pose.spread : limb == ARM_RIGHT ? -pose.spread : 0.0) * M_PI / 180.0;
  double x2 = x * std::cos(spread) - y1 * std::sin(spread), y2 = x * std::sin(spread) + y1 * std::cos(spread);
  return {x2 + joint[0], y2 + joint[1], z1 + joint[2]};
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string result = text;
  return result == "-0.0000" ? "0.0000" : result;
}

// Eight corners of each box, low x first, then y, then z.
std::string vertexLines(const Pose& pose) {
  std::string lines;
  for (const Box& box : boxes)
    for (int corner = 0; corner < 8; ++corner) {
      Point p{corner & 1 ? box.high[0] : box.low[0], corner & 2 ? box.high[1] : box.low[1],
              corner & 4 ? box.high[2] : box.low[2]};
      p = posed(p, box.limb, pose);
      lines += "v " + number(p.x) + " " + number(p.y) + " " + number(p.z) + "\n";
    }
  return lines;
}

// Four per region, in the order of cornerST, half a texel inside its edges.
// An OBJ file's v runs up from the picture's bottom row, against t.
std::string texcoordLines() {
  std::string lines;
  for (const Rect& r : regions)
    for (const auto& st : cornerST)
      lines += "vt " + number((r.x + 0.5 + st[0] * (r.w - 1)) / textureSide) + " " +
               number(1 - (r.y + 0.5 + st[1] * (r.h - 1)) / textureSide) + "\n";
  return lines;
}

std::string faceLines() {
  std::string lines;
  for (int b = 0; b < int(sizeof boxes / sizeof boxes[0]); ++b) {
    lines += std::string("g ") + boxes[b].group + "\n";
    for (int face = 0; face < FACE_COUNT; ++face) {
      lines += "f";
      for (int c = 0; c < 4; ++c) {
        const int* end = faceCorners[face][c];
        int vertex = b * 8 + end[0] + 2 * end[1] + 4 * end[2] + 1;
        int texcoord = boxes[b].faces[face] * 4 + c + 1;
        lines += " " + std::to_string(vertex) + "/" + std::to_string(texcoord);
      }
      lines += "\n";
    }
  }
  return lines;
}

struct Rgb {
  int r, g, b;
};
const Rgb skin{226, 184, 146}, hair{92, 58, 30}, shirt{44, 92, 196}, shirtEdge{30, 64, 150}, trousers{52, 58, 88},
    seam{38, 42, 66}, shoes{66, 42, 24}, sole{36, 26, 18}, eye{30, 30, 50}, mouth{150, 60, 60},
    badge{240, 200, 40}, unused{128, 128, 128};

// A fixed, faint irregularity so that flat colours do not look painted.
Rgb grain(Rgb c, int x, int y) {
  int d = ((x * 73 + y * 151) ^ (x * y * 31)) % 9 - 4;
  return {c.r + d, c.g + d, c.b + d};
}

bool inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// The colour at (x, y) of a 16 x 16 region, from its top-left corner.
Rgb regionPixel(Region region, int x, int y) {
  const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
  switch (region) {
    case FACE:
      if (y < 4) return grain(hair, x, y);
      if (inside(x, y, 3, 7, 4, 8) || inside(x, y, 11, 7, 12, 8)) return eye;
      if (inside(x, y, 5, 12, 10, 12)) return mouth;
      return skin;
    case HAIR:
      return grain(hair, x, y);
    case SKIN:
      return skin;
    case SHIRT_FRONT:
      if (inside(x, y, 6, 5, 9, 8)) return badge;
      return edge ? shirtEdge : grain(shirt, x, y);
    case SHIRT:
      return edge ? shirtEdge : grain(shirt, x, y);
    case TROUSERS:
      return x == 7 || x == 8 ? seam : grain(trousers, x, y);
    case SHOES:
      return y >= 12 ? sole : grain(shoes, x, y);
    default:
      return unused;
  }
}

Region regionAt(int x, int y) {
  for (int r = 0; r < REGION_COUNT; ++r)
    if (inside(x, y, regions[r].x, regions[r].y, regions[r].x + regions[r].w - 1, regions[r].y + regions[r].h - 1))
      return Region(r);
  return REGION_COUNT;
}

bool writePng(const std::string& path, const std::vector<unsigned char>& rgb) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (file != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, textureSide, textureSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < textureSide; ++y) png_write_row(png, rgb.data() + y * textureSide * 3);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return written;
}

}  // namespace

std::vector<unsigned char> texturePixels() {
  std::vector<unsigned char> rgb;
  for (int y = 0; y < textureSide; ++y)
    for (int x = 0; x < textureSide; ++x) {
      Region region = regionAt(x, y);
      Rgb c = region == REGION_COUNT ? unused : regionPixel(region, x - regions[region].x, y - regions[region].y);
      rgb.push_back((unsigned char)c.r);
      rgb.push_back((unsigned char)c.g);
      rgb.push_back((unsigned char)c.b);
    }
  return rgb;
}

bool writeAll(const std::string& directory) {
  for (int frame = 1; frame <= frameCount; ++frame)
    if (!writeTextFile(directory + "/" + frameFileName(frame), frameObj(frame))) return false;
  return writeTextFile(directory + "/player.mtl", materialLibrary()) &&
         writePng(directory + "/player.png", texturePixels());
}

std::string frameFileName(int frame) { return "player_frame" + std::to_string(frame) + ".obj"; }

std::string frameObj(int frame) {
  return "# Cubewright demo player, frame " + std::to_string(frame) + " of " + std::to_string(frameCount) +
         " (written by tools/player_model)\nmtllib player.mtl\n" + vertexLines(poses[frame - 1]) + texcoordLines() +
         "usemtl player\n" + faceLines();
}

std::string materialLibrary() {
  return "# Cubewright demo player (written by tools/player_model)\n"
         "newmtl player\nKa 0.6 0.6 0.6\nKd 1 1 1\nKs 0 0 0\nNs 0\nmap_Kd player.png\n";
}

}  // namespace player_model
