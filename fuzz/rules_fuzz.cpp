// The rules file: the powerup catalogue, creation rules and mixes.
#include "fuzz_support.h"
#include "platform/world.h"
#include "session/session_rules.h"

static const cf::fuzz::ScratchData scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratch.Write("rules.json", data, size);
    cf::World world(1);
    cf::WorldScope scope(world);
    cf::fuzz::Guarded([&] { cf::ReadRulesFile(path); });
    return 0;
}
