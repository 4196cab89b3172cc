// The pages file (ui.json), checked against the shipped content and store as `check` does.
#include "fuzz_support.h"
#include "game/game_setup.h"
#include "platform/world.h"
#include "ui/ui_setup.h"

static const cf::fuzz::ScratchData scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch.Write("ui.json", data, size);
    cf::World world(1);
    cf::WorldScope scope(world);
    cf::RegisterGameTypes(world);
    cf::DataReport report;
    cf::fuzz::Guarded([&] { cf::CheckUiData(world, scratch.dir(), report); });
    return 0;
}
