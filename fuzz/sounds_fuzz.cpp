// The sound bank: music tracks and the named sound sets, with their files.
#include "fuzz_support.h"
#include "platform/world.h"
#include "ui/sound_bank.h"

static const cf::fuzz::ScratchData scratch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratch.Write("sounds.json", data, size);
    cf::World world(1);
    cf::WorldScope scope(world);
    std::vector<std::string> errors, warnings;
    cf::fuzz::Guarded([&] {
        const cf::SoundBank bank = cf::ParseSoundBank(scratch.dir(), true, errors, warnings);
        cf::fuzz::Require(bank.musicVolume >= 0 && bank.musicVolume <= 1,
                          "music volume out of 0..1");
    });
    return 0;
}
