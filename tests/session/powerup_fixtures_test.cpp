// The powerup fixture levels (tests/data/powerups): each powerup and each mix of the rules has
// one, and the swap its comment names sets it off, as `chipfall run FILE --swap 4,4,left` does.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>

#include "board/level_file.h"
#include "game/game_setup.h"
#include "platform/world.h"
#include "session/headless_play.h"
#include "session/session_rules.h"
#include "support/param_names.h"
#include "ui/audio_assistant.h"

namespace cf {
namespace {

struct Fixture {
    std::string file;
    std::string sound;  // heard when what the fixture shows goes off
};

// "HLineBomb" -> "h_line_bomb", as the fixtures' generator names them.
std::string Snake(const std::string& name) {
    std::string s;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast matters: `std::isupper` and `std::tolower` are undefined for negative values,
        // which a plain `char` may hold.
        const auto c = static_cast<unsigned char>(name[i]);
        // The `i > 0` test keeps a leading capital from starting the name with an underscore. Each
        // later capital gets its own, so the H and L of "HLineBomb" become "h_l".
        if (i > 0 && std::isupper(c)) s += '_';
        s += static_cast<char>(std::tolower(c));
    }
    return s;
}

// Lists one fixture for each kind, then one for each mix in rules.json. Because the mixes are read
// from the rules themselves, a new mix there asks for a fixture file of its own.
std::vector<Fixture> Fixtures() {
    const std::map<std::string, std::string> kinds = {
        {"SimpleBomb", "BombCrush"},           {"CrossBomb", "CrossBombCrush"},
        {"HLineBomb", "CrossBombCrush"},       {"VLineBomb", "CrossBombCrush"},
        {"ColorBomb", "ColorBombCrush"},       {"UltraColorBomb", "ColorBombCrush"},
        {"RainbowHeart", "RainbowHeartCrush"}, {"Ladybird", "LadybirdCrush"}};
    // Keyed by the mix's function, not by its pair, so several pairs can share an entry. A
    // function missing here makes `mixes.at` throw `std::out_of_range` while the list is built.
    const std::map<std::string, std::string> mixes = {
        {"SimpleMix", "BombCrush"},          {"CrossSimpleMix", "CrossBombCrush"},
        {"CrossMix", "CrossBombCrush"},      {"LineMix", "CrossBombCrush"},
        {"ColorMix", "ColorBombCrush"},      {"UltraColorMix", "ColorBombCrush"},
        {"RainbowMix", "RainbowHeartCrush"}, {"LadybirdsMix", "LadybirdCrush"}};
    std::vector<Fixture> out;
    for (const auto& [kind, sound] : kinds)
        out.push_back({Snake(kind), sound});
    for (const Mix& m : ReadRulesFile(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/rules.json").mixes)
        out.push_back({"mix_" + Snake(m.pair.a) + "_" + Snake(m.pair.b), mixes.at(m.function)});
    return out;
}

// googletest finds this overload by argument-dependent lookup and prints the file name for a
// parameter.
void PrintTo(const Fixture& f, std::ostream* os) {
    *os << f.file;
}

class PowerupFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(PowerupFixture, ItsSwapSetsItOff) {
    const std::string path =
        std::string(CHIPFALL_TEST_DATA_DIR) + "/powerups/" + GetParam().file + ".json";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::unique_ptr<World> world = MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 1);
    WorldScope scope(*world);
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    std::shared_ptr<LevelProfile> level = ReadLevelFile(path);
    BuildGameScene(*world);
    PlayOptions options;
    // The same swap serves all fixtures, so each level file must have its piece set up around (4,
    // 4).
    options.script = {PlayOptions::Swap{4, 4, Side::Left}};
    options.maxSeconds = 120;
    PlayOutcome outcome = PlayHeadless(*world, level, options);
    EXPECT_EQ(outcome.result, PlayEnd::Playing);
    EXPECT_EQ(outcome.summary["movesCount"], 19) << "the swap stuck";
    // Some sounds are shared: CrossBomb, HLineBomb and VLineBomb all expect "CrossBombCrush". A
    // match therefore shows that kind of effect, not exactly which powerup made it.
    EXPECT_TRUE(world->Get<SoundJournal>().Played(GetParam().sound)) << GetParam().sound;
}

INSTANTIATE_TEST_SUITE_P(Levels, PowerupFixture, ::testing::ValuesIn(Fixtures()),
                         test::ParamName());

}  // namespace
}  // namespace cf
