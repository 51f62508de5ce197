// Filing moved objects without a window: a position the table refuses ends
// the program with the report, naming the object's type. (Managing and
// drawing run scripts that place drawing: RegionObjectsWindowTest.)

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WorldTestHelpers.h"
#include "src/world/RegionObjects.h"
#include "tests/common/ChildProcess.h"

namespace {

class RegionObjectsFiling : public WithCubeTypes {};

TEST_F(RegionObjectsFiling, APositionTheTableRefusesIsFatal) {
  for (float x : {1e30f, NAN}) {
    ChildResult result = runInChild([&] {
      auto object = std::make_shared<CustomObject>(Float3(2.f, 2.f, 2.f), 3);
      ASSERT_TRUE(table.addObject(object));
      WorldRegion& home = table.getRegion(table.regionIndexOf(object->position));
      object->position = Float3(x, 2.f, 2.f);
      std::vector<MovedObject> moved{{&home, object}};
      refileMovedObjects(table, moved);
    });
    SCOPED_TRACE(x);
    EXPECT_EQ(1, result.exitCode) << describe(result);
    EXPECT_NE(std::string::npos, result.out.find("Placement refused: ")) << result.out;
    EXPECT_NE(std::string::npos, result.err.find("\nCondition: isOk\n")) << result.err;
    EXPECT_NE(std::string::npos,
              result.err.find("a script object of type 3 was moved where the world cannot hold it"))
        << result.err;
  }
}

}  // namespace
