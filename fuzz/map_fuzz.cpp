// The level map: sections, props, the level button template.
#include <memory>

#include "fuzz_support.h"
#include "platform/json_reader.h"
#include "platform/world.h"
#include "ui/level_map_data.h"

// Parses the input as a map document and checks the result against a campaign of 70 levels; a
// DataError or GameError from either step ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf::World world(1);
    cf::WorldScope scope(world);
    auto doc = std::make_shared<cf::JsonDoc>(cf::fuzz::Text(data, size), "map.json");
    std::vector<std::string> warnings;
    cf::fuzz::Guarded([&] {
        const cf::MapData map = cf::ParseMapData(doc, warnings);
        cf::CheckMapAgainstLevels(map, 70, "map.json", warnings);
    });
    return 0;
}
