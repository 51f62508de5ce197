// Region streaming as logic: which regions are maintained, drawn and given
// meshes around the camera, without a window (vertex buffers are records
// only) and without a script (objects are a recording stand-in).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "WorldTestHelpers.h"
#include "src/world/CubeTextureTable.h"
#include "src/world/RegionStreamer.h"
#include "support/VBO.h"

namespace {

// What the streaming asked to be drawn, by region index.
class RecordingPainter : public RegionPainter {
 public:
  // The log is shared by reference with RecordingObjects, so painter calls and object calls
  // interleave in one list in the order the streamer made them.
  explicit RecordingPainter(std::vector<std::string>& log) : log(log) {}
  void beginRegions() override { log.push_back("begin"); }
  // Regions without zones give meshes of no vertices, logged as "mesh 0"; the tests count that
  // entry to know how many regions were drawn.
  void drawMesh(const VBO& mesh) override { log.push_back("mesh " + std::to_string(mesh.vertexCount)); }
  void beginObjects() override { log.push_back("lit"); }
  void endObjects() override { log.push_back("unlit"); }
  void drawOutline(const Float3& centre, float edge) override {
    // Turns the outline's centre back into a region index; std::floor keeps negative regions
    // right, e.g. centre (8, -8, 8) with edge 16 gives "0,-1,0", where truncation would give
    // "0,0,0".
    outlines.insert(regionName(int(std::floor(centre.x() / edge)), int(std::floor(centre.y() / edge)),
                               int(std::floor(centre.z() / edge))));
  }
  static std::string regionName(int x, int y, int z) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
  }
  std::vector<std::string>& log;
  // A set, so its size is the number of distinct regions outlined.
  std::set<std::string> outlines;  // region indices
};

// Script objects as calls in order; managing may move an object.
class RecordingObjects : public RegionObjectCalls {
 public:
  explicit RecordingObjects(std::vector<std::string>& log) : log(log) {}
  void beginFrame() override { log.push_back("begin frame"); }
  void endFrame() override { log.push_back("end frame"); }
  void manage(WorldRegion& region) override {
    // Counted per region address, so a test can check that each region was managed exactly once
    // per maintenance.
    ++managed[&region];
    for (auto& object : region.objects) log.push_back("manage " + std::to_string(object->type));
  }
  void fileMoved(WorldIndexator&) override { log.push_back("file moved"); }
  void draw(WorldRegion& region) override {
    for (auto& object : region.objects) log.push_back("draw " + std::to_string(object->type));
  }
  std::vector<std::string>& log;
  // Its size is the number of distinct regions managed; the tests clear it between maintenances.
  std::map<const WorldRegion*, int> managed;
};

class RegionStreamerTest : public WithCubeTypes {
 protected:
  RegionStreamerTest() {
    // A table reaching 6 regions from the origin on every axis.
    printed([&] {
      // Growing the table to both corners gives 13 regions per axis, -6 to 6, which later tests
      // rely on (13 * 13 * 13).
      EXPECT_TRUE(table.ensureInTable(Int3(-6, -6, -6)));
      EXPECT_TRUE(table.ensureInTable(Int3(6, 6, 6)));
    });
    table.drawDistance = 40;  // r = 3 with regions of 16
  }
  ~RegionStreamerTest() override {
    // Clears the types and releases the textures inside printed, so their messages stay out of the
    // test output.
    printed([&] { types.clearCubeTypes(); textures.hasTextures(0); });
  }
  // Takes world region indices; the table is indexed from its origin, hence the subtraction.
  WorldRegion& region(int x, int y, int z) { return table.getRegion(Int3(x, y, z) - table.tableRegionOrigin); }
  // A unit zone of type 0 in region (x, y, z).
  void addZoneIn(int x, int y, int z) { ASSERT_TRUE(table.addCubeZone(unitZone(x * 16.f + 3, y * 16.f + 3, z * 16.f + 3))); }
  std::string maintain(const Float3& camera = Float3(8, 8, 8)) {
    // Returns what the streamer printed; the default camera (8, 8, 8) sits at the centre of region
    // (0, 0, 0).
    return printed([&] { streamer.maintainRegions(camera, &objects); });
  }
  std::string draw(const Float3& camera = Float3(8, 8, 8), bool editor = false, bool underWater = true) {
    return printed([&] { streamer.drawRegions(camera, editor, underWater, painter, &objects); });
  }
  int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

  // Members are built in declaration order: textures before the streamer that takes them, log
  // before the two recorders holding references to it.
  CubeTextureTable textures{types, nullptr};
  RegionStreamer streamer{table, textures};
  std::vector<std::string> log;
  RecordingPainter painter{log};
  RecordingObjects objects{log};
};

TEST_F(RegionStreamerTest, MaintainsTheBlockAroundTheCameraAndDrawsItsInterior) {
  EXPECT_EQ(3, streamer.radius());
  maintain();
  EXPECT_EQ(7u * 7 * 7, objects.managed.size()) << "regions -3 to 3 around the camera's region 0";
  for (auto& entry : objects.managed) EXPECT_EQ(1, entry.second);
  EXPECT_EQ(1, objects.managed.count(&region(-3, 3, 0)));
  EXPECT_EQ(0, objects.managed.count(&region(-4, 0, 0)));

  draw();
  EXPECT_EQ(5 * 5 * 5, count("mesh 0")) << "the interior, -2 to 2";
  // 125 interior meshes plus one.
  EXPECT_EQ(5u * 5 * 5 + 1, streamer.meshCount()) << "and one border region built ahead";
  EXPECT_EQ(nullptr, streamer.meshOf(region(3, 3, 3))) << "the first in loop order is (-3, -3, -3)";
  EXPECT_NE(nullptr, streamer.meshOf(region(-3, -3, -3)));
  for (int frame = 0; frame < 3; ++frame) {
    maintain();
    draw();
  }
  // 125 + 1 ahead at the first draw + 3 more frames, one each.
  EXPECT_EQ(5u * 5 * 5 + 4, streamer.meshCount()) << "one border region a frame";
}

TEST_F(RegionStreamerTest, WithoutProgressiveLoadingNoBorderRegionIsBuiltAhead) {
  table.progressiveLoading = false;
  for (int frame = 0; frame < 3; ++frame) {
    maintain();
    draw();
  }
  EXPECT_EQ(5u * 5 * 5, streamer.meshCount());
}

TEST_F(RegionStreamerTest, MeshesOutOfReachAreDroppedAndCountedWhenTheyHadVertices) {
  addZoneIn(2, 0, 0);
  maintain();
  std::string loaded = draw();
  // One unit cube: six faces of six pictures, four corners each.
  EXPECT_NE(std::string::npos, loaded.find("Loaded 1 regions (6 VBO, 24 vertices)\n")) << loaded;
  EXPECT_NE(nullptr, streamer.meshOf(region(2, 0, 0)));
  EXPECT_EQ("", draw()) << "built once";

  // Two regions further on x: region 2 is five steps behind, beyond r = 3.
  const Float3 moved(16 * -3 + 8.f, 8, 8);
  EXPECT_EQ("Removed 1 regions\n", maintain(moved)) << "the regions without vertices are not counted";
  EXPECT_EQ(nullptr, streamer.meshOf(region(2, 0, 0)));
  draw(moved);
  EXPECT_EQ("", maintain(moved)) << "nothing more to drop";
}

TEST_F(RegionStreamerTest, AChangedRegionIsBuiltAgainWhenNextDrawnAndNotCountedAsRemoved) {
  addZoneIn(0, 0, 0);
  maintain();
  draw();
  addZoneIn(0, 1, 0);
  addZoneIn(0, 0, 0);  // the same place again: two cubes in one place, nothing hidden
  EXPECT_EQ(nullptr, streamer.meshOf(region(0, 0, 0)));
  EXPECT_EQ("", maintain());
  const std::string loaded = draw();
  // Region (0, 0, 0) now holds two coincident cubes (12 quads) and region (0, 1, 0) one (6 quads):
  // 18 quads of 4 corners give 72 vertices, over 6 pictures in each of 2 regions.
  EXPECT_NE(std::string::npos, loaded.find("Loaded 2 regions (12 VBO, 72 vertices)\n")) << loaded;
}

TEST_F(RegionStreamerTest, RegionsBelowTheWaterAreSkippedUnlessAskedForButOutlinedInTheEditor) {
  maintain();
  draw(Float3(8, 8, 8), true, false);
  // With underWater false the interior rows y = -2 and -1 are skipped: 5 x 3 x 5 = 75 meshes.
  EXPECT_EQ(5 * 3 * 5, count("mesh 0")) << "interior rows y = 0 to 2 only";
  EXPECT_EQ(5u * 5 * 5, painter.outlines.size()) << "every interior region is outlined";
  EXPECT_EQ(1u, painter.outlines.count(RecordingPainter::regionName(0, -1, 0)));
  EXPECT_EQ(nullptr, streamer.meshOf(region(0, -1, 0)));
  log.clear();
  draw(Float3(8, 8, 8), false, true);
  EXPECT_EQ(5 * 5 * 5, count("mesh 0"));
}

TEST_F(RegionStreamerTest, ObjectsAreManagedInRegionOrderFiledAfterwardsAndDrawnLitAfterTheirRegion) {
  ASSERT_TRUE(table.addObject(CustomObject(Float3(-40, 8, 8), 1)));  // region (-3, 0, 0)
  ASSERT_TRUE(table.addObject(CustomObject(Float3(8, 8, 8), 2)));    // region (0, 0, 0)
  ASSERT_TRUE(table.addObject(CustomObject(Float3(9, 8, 8), 3)));
  // 200 / 16 = 12.5, region 12 on x, far past the radius of 3, so it is neither managed nor drawn.
  ASSERT_TRUE(table.addObject(CustomObject(Float3(200, 8, 8), 4)));  // far away
  maintain();
  EXPECT_EQ((std::vector<std::string>{"manage 1", "manage 2", "manage 3", "file moved"}), log);
  log.clear();
  draw();
  // Region (-3, 0, 0) lies on the border: its objects are not drawn.
  auto first = std::find(log.begin(), log.end(), "draw 2");
  ASSERT_NE(log.end(), first);
  EXPECT_EQ((std::vector<std::string>{"mesh 0", "lit", "draw 2", "draw 3", "unlit"}),
            std::vector<std::string>(first - 2, first + 3));
  EXPECT_EQ(1, count("lit")) << "regions without objects leave the lighting alone";
  EXPECT_EQ(0, count("draw 1"));
}

TEST_F(RegionStreamerTest, NearRegionsMarkTheirCubeTypesUsed) {
  addZoneIn(1, 0, 0);
  // Region (-6, 0, 0) is beyond the radius of 3, so maintenance never marks type 1.
  ASSERT_TRUE(table.addCubeZone(unitZone(-96, 3, 3, 1)));  // region (-6, 0, 0)
  types.markAllUnused();
  maintain();
  EXPECT_TRUE(types[0].used);
  EXPECT_FALSE(types[1].used);
}

// However far the view reaches, the loops visit only the table's regions.
TEST_F(RegionStreamerTest, AViewDistanceBeyondTheTableCostsTheTableAndNoMore) {
  // A huge, infinite or NaN distance must each clamp to the table's extent.
  const float distances[] = {1e6f, 1e30f, std::numeric_limits<float>::infinity(), std::nanf("")};
  for (float distance : distances) {
    table.drawDistance = distance;
    objects.managed.clear();
    maintain();
    // Every region of the 13 x 13 x 13 table, none beyond.
    EXPECT_EQ(size_t(13 * 13 * 13), objects.managed.size()) << distance;
  }
  // A negative distance gives a radius of 0, leaving the camera's region alone.
  table.drawDistance = -100;
  EXPECT_EQ(0, streamer.radius());
  objects.managed.clear();
  maintain();
  EXPECT_EQ(1u, objects.managed.size()) << "the camera's own region";
}

}  // namespace
