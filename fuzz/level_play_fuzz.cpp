// A level file that reads, then a short play of it by the greedy bot: the board is built, the
// bot moves, and the play ends within its bound.
#include <memory>

#include "board/level_file.h"
#include "fuzz_support.h"
#include "game/game_setup.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "session/headless_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<cf::LevelProfile> level;
    try {
        level = cf::ParseLevelText(cf::fuzz::Text(data, size), "fuzz.json");
    } catch (const cf::DataError&) {
        return -1;  // not a level: not worth keeping in the corpus
    }
    cf::fuzz::Guarded([&] {
        std::unique_ptr<cf::World> world = cf::MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 1);
        cf::WorldScope scope(*world);
        world->SetPrefs(std::make_unique<cf::MemoryPrefStore>());
        cf::BuildGameScene(*world);
        cf::PlayOptions play;
        play.bot = cf::PlayOptions::Bot::Greedy;
        play.botMoves = 3;
        play.maxSeconds = 60;
        cf::PlayHeadless(*world, level, play);
    });
    return 0;
}
