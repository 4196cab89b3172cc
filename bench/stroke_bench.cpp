// Stroking lines (platform/stroke.h): the map's roads are stroked again every frame the map
// draws, two lines a section (the road and its edge) over two or three sections on screen.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/stroke.h"
#include "ui/level_map_data.h"

namespace cf {
namespace {

// Every section's road and edge of the game's map, in pixels at the portrait scale.
void BM_StrokeTheMapsRoads(benchmark::State& state) {
    std::ifstream in(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/" + kMapFile);
    std::vector<std::string> errors, warnings;
    const MapData map = ParseMapData(nlohmann::json::parse(in), kMapFile, errors, warnings);
    constexpr float kPixelsPerUnit = 52.7f;
    std::vector<std::vector<Vec2>> roads;
    for (const MapLocationDef& loc : map.locations) {
        roads.emplace_back();
        for (Vec2 p : loc.path)
            roads.back().push_back(p * kPixelsPerUnit);
    }
    StrokeMesh mesh;
    size_t triangles = 0;
    for (auto _ : state)
        for (const auto& road : roads)
            for (float width : {map.pathWidth, map.pathWidth * kPathEdgeWidth}) {
                BuildStroke(road, width * kPixelsPerUnit / 2, 1, mesh);
                triangles += mesh.triangles.size() / 3;
                benchmark::DoNotOptimize(mesh.points.data());
            }
    state.counters["sections"] = static_cast<double>(roads.size());
    state.counters["triangles"] =
        benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StrokeTheMapsRoads)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cf
