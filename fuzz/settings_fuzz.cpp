// settings.json: the rendering section as the window reads it, the channel section as the
// bridge reads it.
#include "fuzz_support.h"
#include "platform/render_settings.h"
#include "platform/world.h"
#include "services/channel_settings.h"

static const cf::fuzz::ScratchData scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch.Write("settings.json", data, size);
    cf::World world(1);
    cf::WorldScope scope(world);
    cf::fuzz::Guarded([&] {
        const cf::RenderSettings s = cf::LoadRenderSettings(scratch.dir());
        cf::fuzz::Require(s.framesPerSecond >= 10 && s.framesPerSecond <= 500,
                          "frame rate out of range");
    });
    std::vector<std::string> errors, warnings;
    cf::fuzz::Guarded([&] { cf::ReadChannelSettings(scratch.dir(), errors, &warnings); });
    return 0;
}
