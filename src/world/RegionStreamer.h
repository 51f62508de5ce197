#pragma once
// The per-frame side of the region table: which regions around the camera
// are looked after, when a region's mesh is built and when it is dropped,
// and how regions and their script objects are drawn. Only regions near the
// camera cost a mesh or drawing time; the rest of a large world sits in the
// table as plain zone lists.
//
// The regions near the camera are those whose region index differs from
// the camera's by at most r = trunc(drawDistance / sizeOneRegion) + 1 on
// every axis. The loops visit only the part of that block inside the table,
// so a frame never costs more than the table's size, however far the view
// reaches. The block's outer shell (the border) is looked after but not
// drawn; with progressive loading one border region a frame gets its mesh
// ahead of time, so that regions usually come into view with a mesh ready.
//
// The meshes are kept here, per region, with the region's revision they
// were built from: a region whose content changed since has no mesh until it
// is next drawn. What reaches the screen goes through a RegionPainter, and
// what script objects do through RegionObjectCalls, so that the streaming
// runs without a window or a script.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "support/BasicVector.h"

class CubeTextureTable;
class VBO;
class WorldIndexator;
struct WorldRegion;

// What a mesh build uploaded.
struct MeshStats {
  int buffers = 0;
  int vertices = 0;
};

// Draws what the streaming decides to show.
class RegionPainter {
 public:
  virtual ~RegionPainter() = default;
  // The drawing state of regions, once before any of them is drawn.
  virtual void beginRegions() = 0;
  // A region's cubes (unlit), in world coordinates.
  virtual void drawMesh(const VBO& mesh) = 0;
  // Around the drawing of a region's script objects (lit).
  virtual void beginObjects() = 0;
  virtual void endObjects() = 0;
  // The editor's outline of a region: a wire cube of `edge` around `centre`.
  virtual void drawOutline(const Float3& centre, float edge) = 0;
};

// What the script objects of the regions near the camera do in a frame.
class RegionObjectCalls {
 public:
  virtual ~RegionObjectCalls() = default;
  // Before the regions are maintained: no object type has been managed in
  // this frame yet.
  virtual void beginFrame() = 0;
  // After the maintenance: unloads the object types none of whose objects
  // was managed in this frame.
  virtual void endFrame() = 0;
  // Runs the lua_manage of every object of `region`, in list order, and
  // remembers those the script moved.
  virtual void manage(WorldRegion& region) = 0;
  // Files the objects moved since the last call under the regions of their
  // new positions, once every region has been managed: those moved during
  // their lua_manage, and the object that was current before the
  // maintenance when the script moved it since (from a lua_draw, say).
  virtual void fileMoved(WorldIndexator& table) = 0;
  // Runs the lua_draw of every object of `region`, in list order.
  virtual void draw(WorldRegion& region) = 0;
};

class RegionStreamer {
 public:
  // Streams the regions of `table`, building meshes with the textures of
  // `textures`; both must outlive the streamer.
  RegionStreamer(WorldIndexator& table, CubeTextureTable& textures);
  ~RegionStreamer();
  RegionStreamer(const RegionStreamer&) = delete;
  RegionStreamer& operator=(const RegionStreamer&) = delete;

  // Once per world update, with the camera where the last frame placed it:
  // marks the cube types of the zones near the camera used, manages their
  // script objects (when `objects` is given) and files the moved ones, then
  // drops the meshes of the regions it did not reach, printing
  // "Removed N regions" when any of them had vertices.
  void maintainRegions(const Float3& camera, RegionObjectCalls* objects);
  // Once per drawn frame: draws the interior of the block around the
  // camera (regions below the water surface, region y index below 0, only
  // with `renderUnderWater`), building the meshes they lack, and with
  // progressive loading builds one border region's mesh ahead of time.
  // Prints "Loaded N regions (B VBO, V vertices)" when it built any region
  // it drew. In `editorMode` every interior region gets its outline.
  void drawRegions(const Float3& camera, bool editorMode, bool renderUnderWater, RegionPainter& painter,
                   RegionObjectCalls* objects);
  // Builds the region's mesh unless it has an up-to-date one (then 0, 0).
  MeshStats buildRegionMesh(WorldRegion& region);
  // Builds the mesh when needed and draws the region and its objects; what
  // was built during the call, else 0, 0.
  MeshStats drawRegion(WorldRegion& region, RegionPainter& painter, RegionObjectCalls* objects);

  // The region's mesh when it is up to date, else null.
  const VBO* meshOf(const WorldRegion& region) const;
  size_t meshCount() const { return meshes.size(); }
  // How far around the camera's region the block reaches, in regions.
  int radius() const;

  // Whether meshes get their shadow triangles. A change takes effect as
  // meshes are rebuilt: whoever changes it drops every mesh.
  bool withShadows = true;

 private:
  struct RegionMesh {
    std::unique_ptr<VBO> vbo;
    uint64_t revision;   // of the region when it was built
    uint64_t maintained;  // the last maintenance pass that reached it
  };
  // A region of the block around the camera that lies inside the table.
  struct NearRegion {
    WorldRegion* region;
    Int3 regionIndex;  // absolute
    bool border;       // on the block's outer shell
  };

  // The regions of the block around `camera` inside the table, x outermost
  // and z innermost. Kept as pointers: a script may grow the table while
  // they are visited, which moves regions between cells (and may even draw
  // the world from a script object's function, so nothing of a pass is kept
  // in members).
  std::vector<NearRegion> collectNear(const Float3& camera) const;
  void markTypesUsed(const WorldRegion& region) const;
  void keepMesh(const WorldRegion& region);
  int dropUnmaintainedMeshes();
  Float3 centreOf(const Int3& regionIndex) const;

  WorldIndexator& table;
  CubeTextureTable& textures;
  std::unordered_map<const WorldRegion*, RegionMesh> meshes;
  uint64_t pass = 0;             // maintenance passes so far
};
