// Content templates: read, then every component of every template configured, as `check` does.
#include "fuzz_support.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/json_reader.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf::JsonDoc doc(cf::fuzz::Text(data, size), "content.json");
    if (!doc.ok()) return 0;
    cf::World world(1);
    cf::WorldScope scope(world);
    cf::RegisterGameTypes(world);
    cf::fuzz::Guarded([&] {
        world.content().LoadJson(doc.root(), "content.json");
        world.content().Validate();
    });
    return 0;
}
