// World data speed, as ratios against plain baselines measured in the same
// run:
//   - loading a large world file against a floor that reads the file whole
//     and decodes it, with the same checks, into flat arrays;
//   - building a region's mesh against a loop that writes as many vertices,
//     for 16 to 1024 zones per region.
// Run: build/bench/bench_world
// The first load in a fresh process (see README.md):
//   build/bench/bench_world --write-world FILE 0|1   (1: with shadow data)
//   build/bench/bench_world --first-load FILE world|floor

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>

#include "MedianTimes.h"
#include "src/world/CubeTextureTable.h"
#include "src/world/IndexedWorld.h"
#include "src/world/RegionMeshBuilder.h"
#include "support/BinaryReader.h"
#include "support/BinaryWriter.h"
#include "support/MeshCollector.h"

namespace {

const float sizeOneCube = 1.f;
const int cubesPerRegion = 16;

// Cube types as the demo game has them: per-cube textures, some with random
// offsets, one not collidable.
void addTypes(CubeTypeManager& types) {
  for (int id = 0; id < 4; ++id) {
    std::string n = std::to_string(id);
    types.appendCubeType(std::unique_ptr<CubeType>(new CubeType(
        1, 1, id % 2, {"a" + n + ".png", "b" + n + ".png", "c" + n + ".png", "c" + n + ".png", "c" + n + ".png",
                       "c" + n + ".png"},
        id != 3)));
  }
}

// Terrain-like zones of one region with its low corner at the origin: unit
// cubes filling the region's ground plan layer by layer. With shadows, as
// the editor's shadow computation leaves them: the three faces turned away
// from the light fully shadowed, and a quarter of the zones with six shadow
// triangles on their top face.
std::vector<CubeZone> regionZones(int count, bool withShadows = true) {
  std::vector<CubeZone> zones;
  for (int i = 0; i < count; ++i) {
    int x = i % cubesPerRegion, z = (i / cubesPerRegion) % cubesPerRegion, y = i / (cubesPerRegion * cubesPerRegion);
    CubeZone zone(i % 4, Float3(x + 0.5f, y + 0.5f, z + 0.5f), Float3(1.f, 1.f, 1.f));
    if (withShadows) {
      for (int face : {SHADOW_FACE_RIGHT, SHADOW_FACE_BOTTOM, SHADOW_FACE_FRONT}) zone.faceFullyShadowed[face] = true;
      std::vector<Float3> top;
      if (i % 4 == 0)
        for (int t = 0; t < 6; ++t)
          for (Float3 corner : {Float3(-0.5f, 0.5f, -0.5f), Float3(0.5f, 0.5f, -0.5f), Float3(-0.5f, 0.5f, 0.5f)})
            top.push_back(corner * (1.f - t * 0.1f));
      zone.setShadowTriangles(SHADOW_FACE_TOP, top);
    }
    zones.push_back(zone);
  }
  return zones;
}

// A world of 32 x 4 x 32 regions, each holding 64 zones: 14.7 MB, or 28.8 MB
// with shadow data, written to `path`.
void writeLargeWorld(const std::string& path, bool withShadows) {
  CubeTypeManager types;
  addTypes(types);
  WorldIndexator table(types, sizeOneCube * cubesPerRegion, sizeOneCube);
  std::vector<CubeZone> zones = regionZones(64, withShadows);
  for (int rx = -16; rx < 16; ++rx)
    for (int ry = -2; ry < 2; ++ry)
      for (int rz = -16; rz < 16; ++rz)
        for (CubeZone zone : zones) {
          zone.position += Float3(rx * 16.f, ry * 16.f, rz * 16.f);
          table.addCubeZone(zone);
        }
  BinaryWriter out;
  std::string problem;
  if (!IndexedWorld::writeWorld(out, table, problem)) std::abort();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(out.data.data(), 1, out.data.size(), file) != out.data.size()) std::abort();
  std::fclose(file);
}

// The two worlds, without and with shadow data; written once, removed at the
// end of the run.
std::string worldFiles[2];

const std::string& largeWorldFile(bool withShadows) {
  std::string& path = worldFiles[withShadows ? 1 : 0];
  if (!path.empty()) return path;
  char name[] = "/tmp/cubewright-bench-world-XXXXXX";
  std::fclose(fdopen(mkstemp(name), "wb"));
  path = name;
  writeLargeWorld(path, withShadows);
  return path;
}

FileBytes fileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  FileBytes bytes;
  std::string error;
  if (file == nullptr || !readWholeFile(file, bytes, error)) std::abort();
  std::fclose(file);
  return bytes;
}

// Loading as the engine does it: the file read whole, then parsed into the
// cube type list and the region table.
struct LoadedWorld {
  CubeTypeManager types;
  WorldIndexator table{types, sizeOneCube * cubesPerRegion, sizeOneCube};
};

std::unique_ptr<LoadedWorld> loadWorld(const std::string& path) {
  std::unique_ptr<LoadedWorld> world(new LoadedWorld);
  FileBytes bytes = fileBytes(path);
  BinaryReader in(path, bytes.data.get(), bytes.size);
  IndexedWorld::readWorld(in, world->table);
  return world;
}

// The floor: the same file read whole and decoded with the same checks into
// flat arrays, nothing per region.
struct FlatZone {
  Float3 position, size;
  int32_t id, reserved;
  uint32_t shadowFaces;        // first of its six face ends in FlatWorld::shadowEnds, or none
  uint8_t fullyShadowedFaces;  // one bit per shadow face
};
struct FlatWorld {
  std::vector<FlatZone> zones;
  std::vector<uint32_t> shadowEnds;  // six per zone with shadow points, into shadowPoints
  std::vector<Float3> shadowPoints;
  std::vector<std::pair<Float3, int32_t>> objects;
};
const uint32_t noShadowFaces = ~0u;

inline Float3 flatFloat3(const unsigned char* p) {
  return Float3(BinaryReader::floatAt(p), BinaryReader::floatAt(p + 4), BinaryReader::floatAt(p + 8));
}

bool finite(const Float3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Where a box lies, with the benchmark's region size; the table is only asked.
const WorldIndexator& regionGeometry() {
  static CubeTypeManager types;
  static const WorldIndexator table(types, sizeOneCube * cubesPerRegion, sizeOneCube);
  return table;
}

// A box of positive size that lies in `region`, a corner poking 0.01 into the next one allowed.
bool inRegion(const FlatZone& zone, const Int3& region) {
  if (!(Float3(0.f, 0.f, 0.f) < zone.size)) return false;
  Int3 home;
  return regionGeometry().cornersIn(zone.position, zone.size, region) ||
         (regionGeometry().homeRegionOf(zone.position, zone.size, home) && home == region);
}

void decodeFlatZone(BinaryReader& in, int32_t typeCount, const Int3& region, FlatWorld& world) {
  const unsigned char* r = in.take(32, "zone record");
  FlatZone zone{flatFloat3(r), flatFloat3(r + 12), BinaryReader::int32At(r + 24), BinaryReader::int32At(r + 28),
                noShadowFaces, 0};
  if (!finite(zone.position) || !finite(zone.size)) in.fail(in.offset() - 32, "not a finite box");
  if (!inRegion(zone, region)) in.fail(in.offset() - 32, "not a box of its region");
  if (zone.id < 0 || zone.id >= typeCount) in.fail(in.offset() - 8, "cube type id out of range");
  uint32_t ends[6];
  float zero = 0;
  for (int face = 0; face < 6; ++face) {
    int32_t count = in.readInt32("shadow point count");
    if (count == -1) zone.fullyShadowedFaces |= 1 << face;
    if (count > 0) {
      if (uint64_t(count) * 12 > in.bytesLeft()) in.fail(in.offset() - 4, "shadow point count too large");
      const unsigned char* p = in.take(uint64_t(count) * 12, "shadow points");
      for (int32_t i = 0; i < count; ++i) {
        Float3 point = flatFloat3(p + 12 * i);
        zero += (point.x() - point.x()) + (point.y() - point.y()) + (point.z() - point.z());
        world.shadowPoints.push_back(point);
      }
      zone.shadowFaces = 0;
    } else if (count < -1) {
      in.fail(in.offset() - 4, "negative shadow point count");
    }
    ends[face] = static_cast<uint32_t>(world.shadowPoints.size());
  }
  if (zero != 0.f) in.fail(in.offset(), "a shadow point is not finite");
  if (zone.shadowFaces == 0) {
    zone.shadowFaces = static_cast<uint32_t>(world.shadowEnds.size());
    world.shadowEnds.insert(world.shadowEnds.end(), ends, ends + 6);
  }
  world.zones.push_back(zone);
}

void decodeFlatCell(BinaryReader& in, int32_t typeCount, const Int3& region, FlatWorld& world) {
  int32_t zones = in.readCount("zone count", 56);
  int32_t extension = in.readCount("extension length", 1);
  for (int32_t i = 0; i < zones; ++i) decodeFlatZone(in, typeCount, region, world);
  in.skip(uint64_t(extension), "extension");
  int32_t objects = in.readCount("object count", 16);
  extension = in.readCount("extension length", 1);
  for (int32_t i = 0; i < objects; ++i) {
    const unsigned char* r = in.take(16, "object record");
    Float3 position = flatFloat3(r);
    int32_t type = BinaryReader::int32At(r + 12);
    if (!finite(position) || type < 0 || type >= maxCustomObjectTypes) in.fail(in.offset() - 16, "bad object");
    world.objects.emplace_back(position, type);
  }
  in.skip(uint64_t(extension), "extension");
}

void decodeFlat(BinaryReader& in, FlatWorld& world) {
  if (std::memcmp(in.take(5, "magic"), "WORLD", 5) != 0 || in.readInt32("version") != 1) in.fail(0, "not a world");
  int32_t typeCount = in.readCount("cube type count", 28);
  for (int32_t t = 0; t < typeCount; ++t) {
    for (int face = 0; face < 6; ++face) in.take(uint64_t(in.readCount("name length", 1)), "name");
    in.take(4, "options");
  }
  int32_t shape[6];
  for (int32_t& value : shape) value = in.readInt32("table");
  long long cells = 1;
  for (int axis = 0; axis < 3; ++axis) {
    if (shape[axis] > -1 || shape[3 + axis] < 2 || shape[3 + axis] > 4096) in.fail(13, "bad table");
    cells *= shape[3 + axis];
  }
  if (cells > (1 << 20) || uint64_t(cells) * 16 > in.bytesLeft()) in.fail(25, "table too large");
  // Never more than the file could hold.
  world.zones.reserve(in.bytesLeft() / 56);
  world.shadowPoints.reserve(in.bytesLeft() / 12);
  // Cells in file order: x outermost, z innermost.
  for (int i = 0; i < shape[3]; ++i)
    for (int j = 0; j < shape[4]; ++j)
      for (int k = 0; k < shape[5]; ++k)
        decodeFlatCell(in, typeCount, Int3(shape[0] + i, shape[1] + j, shape[2] + k), world);
}

std::unique_ptr<FlatWorld> loadFlat(const std::string& path) {
  std::unique_ptr<FlatWorld> world(new FlatWorld);
  FileBytes bytes = fileBytes(path);
  BinaryReader in(path, bytes.data.get(), bytes.size);
  decodeFlat(in, *world);
  return world;
}

template <typename Load>
void loadRepeatedly(benchmark::State& state, Load load) {
  const std::string& path = largeWorldFile(state.range(0) != 0);
  for (auto _ : state) {
    auto world = load(path);
    benchmark::DoNotOptimize(world.get());
    // Freeing the world is not part of loading it.
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}

void BM_LoadWorldFile(benchmark::State& state) { loadRepeatedly(state, loadWorld); }
void BM_FloorWorldFile(benchmark::State& state) { loadRepeatedly(state, loadFlat); }

// Cube types with their textures resolved in a table without a window, for
// one region of zones; made once per zone count.
struct MeshFixture {
  explicit MeshFixture(int zoneCount) : zones(regionZones(zoneCount)) {
    addTypes(types);
    textures.loadTexturesFor(zones);
  }
  ~MeshFixture() { std::cout.setstate(std::ios::failbit); }  // the table's release lines, at exit
  size_t buildMesh(MeshCollector& mesh) {
    RegionMeshBuilder(zones, types, textures, sizeOneCube, true).addAllZones(mesh);
    return mesh.vertexCount();
  }
  CubeTypeManager types;
  CubeTextureTable textures{types, nullptr};
  std::vector<CubeZone> zones;
};

MeshFixture& meshFixture(int zoneCount) {
  static std::map<int, std::unique_ptr<MeshFixture>> fixtures;
  std::unique_ptr<MeshFixture>& fixture = fixtures[zoneCount];
  if (!fixture) fixture.reset(new MeshFixture(zoneCount));
  return *fixture;
}

void BM_BuildRegionMesh(benchmark::State& state) {
  MeshFixture& fixture = meshFixture(static_cast<int>(state.range(0)));
  size_t vertices = 0;
  for (auto _ : state) {
    MeshCollector mesh;
    vertices = fixture.buildMesh(mesh);
    benchmark::DoNotOptimize(mesh.empty());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}

// The baseline: as many vertices written by a plain loop into the same
// kind of lists, one texture per face.
__attribute__((noinline)) void writePlainVertices(size_t vertices) {
  std::vector<Float3> positions[6];
  std::vector<Float2> coordinates[6];
  for (size_t v = 0; v < vertices; ++v) {
    float f = static_cast<float>(v);
    positions[v % 6].push_back(Float3(f, f, f));
    coordinates[v % 6].push_back(Float2(f, f));
  }
  benchmark::DoNotOptimize(positions[0].data());
  benchmark::DoNotOptimize(coordinates[0].data());
}

void BM_PlainVertexLoop(benchmark::State& state) {
  MeshCollector once;
  size_t vertices = meshFixture(static_cast<int>(state.range(0))).buildMesh(once);
  for (auto _ : state) writePlainVertices(vertices);
  state.counters["vertices"] = static_cast<double>(vertices);
}

// Argument: 0 a world without shadow data, 1 with.
// Each benchmark runs five times; the ratios use the medians.
BENCHMARK(BM_LoadWorldFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FloorWorldFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BuildRegionMesh)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PlainVertexLoop)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void printRatios(const MedianTimes& medians) {
  const std::map<std::string, double>& t = medians.times;
  auto ratio = [&](const std::string& a, const std::string& b) { return medians.ratio(a, b); };
  std::cout << std::fixed << std::setprecision(2) << "\nRatios\n"
            << "  load world file / flat decoding floor, without shadow data: "
            << ratio("BM_LoadWorldFile/0", "BM_FloorWorldFile/0") << "\n"
            << "  load world file / flat decoding floor, with shadow data: "
            << ratio("BM_LoadWorldFile/1", "BM_FloorWorldFile/1") << "\n";
  double previous = 0;
  for (int zones = 16; zones <= 1024; zones *= 4) {
    std::string n = std::to_string(zones);
    double build = t.count("BM_BuildRegionMesh/" + n) ? t.at("BM_BuildRegionMesh/" + n) : 0;
    std::cout << "  region mesh, " << std::setw(4) << zones << " zones: build / plain vertex loop "
              << ratio("BM_BuildRegionMesh/" + n, "BM_PlainVertexLoop/" + n) << ", "
              << build / zones * 1000 << " ns per zone";
    if (previous > 0) std::cout << ", x" << build / previous << " for 4x the zones";
    std::cout << "\n";
    previous = build;
  }
}

// One load, timed on the monotonic clock; meant as the first thing a fresh
// process does, when neither its heap nor its pages are warm.
int firstLoad(const std::string& path, const std::string& what) {
  auto start = std::chrono::steady_clock::now();
  if (what == "world") {
    benchmark::DoNotOptimize(loadWorld(path).release());  // left to the end of the process, as the engine does
  } else {
    benchmark::DoNotOptimize(loadFlat(path).release());
  }
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::cout << "first load (" << what << ") of " << path << ": " << std::fixed << std::setprecision(2)
            << took.count() << " ms" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write-world") {
    writeLargeWorld(argv[2], std::string(argv[3]) == "1");
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--first-load") return firstLoad(argv[2], argv[3]);
  // Keep freed memory in the process: otherwise every iteration hands its
  // memory back to the system and pays for page faults to get it again,
  // which on a virtual machine costs more than the work measured.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  MedianTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  for (const std::string& path : worldFiles)
    if (!path.empty()) std::remove(path.c_str());
  benchmark::Shutdown();
  return 0;
}
