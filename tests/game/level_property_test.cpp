// Random small levels played to their end by the bots: every play is decided (won or lost)
// within its bound, and leaves the board's activity counters at 0.
//
// CHIPFALL_PROPERTY_COUNT sets how many levels each shard plays (CHIPFALL_PROPERTY_SEED the
// first level's number) for longer runs, e.g.
//   CHIPFALL_PROPERTY_COUNT=500 build-test/chipfall_tests --gtest_filter='*LevelProperty*'
// A level that fails is written to the test's temporary folder, ready for `chipfall run`.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "board/level_file.h"
#include "board/level_playability.h"
#include "game/game_setup.h"
#include "platform/world.h"
#include "session/session_rules.h"
#include "support/level_play.h"
#include "support/param_names.h"
#include "support/random_level.h"

namespace cf::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultCount = 4;  // the sanitizer build runs far slower, on few cores
#else
constexpr int kDefaultCount = 25;
#endif
constexpr int kShards = 8;
// Game seconds a play may take: the longest limit, the win's bombs and cascades, with room.
constexpr float kBoundSeconds = 900;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The coloured powerups of the game's rules, by level code.
std::map<int, std::string> ColouredPowerups() {
    std::unique_ptr<World> world = GameWorld(1);
    WorldScope scope(*world);
    std::map<int, std::string> out;
    for (const PowerUps& p : world->Get<SessionRules>().powerups)
        if (p.color) out.emplace(p.levelEditorID, p.name);
    return out;
}

struct Shard {
    int index;
    friend void PrintTo(const Shard& s, std::ostream* os) { *os << "shard" << s.index; }
};

class LevelProperty : public testing::TestWithParam<Shard> {};

TEST_P(LevelProperty, EveryPlayIsDecidedWithinItsBoundAndLeavesTheCountersAtZero) {
    const int count = EnvInt("CHIPFALL_PROPERTY_COUNT", kDefaultCount);
    const int first = EnvInt("CHIPFALL_PROPERTY_SEED", 1) + GetParam().index * count;
    static const std::map<int, std::string> coloured = ColouredPowerups();
    for (int n = first; n < first + count; ++n) {
        const nlohmann::ordered_json file = RandomLevelFile(static_cast<uint64_t>(n));
        const std::string name = "random_level_" + std::to_string(n) + ".json";
        const auto level = ParseLevelText(file.dump(1), name);
        ASSERT_TRUE(BuildProblems(*level, coloured).empty()) << file.dump(1);

        PlayOptions options;
        options.bot = n % 2 ? PlayOptions::Bot::Greedy : PlayOptions::Bot::Random;
        options.untilEnd = true;
        options.maxSeconds = kBoundSeconds;
        options.botSeed = static_cast<uint64_t>(n);
        const char* bot = n % 2 ? "greedy" : "random";
        const std::string replay = "chipfall run " + name + " --bot " + bot +
                                   " --until end --max-seconds 900 --seed " + std::to_string(n);
        LevelPlay play;
        try {
            play = PlayLevel(level, options, static_cast<uint64_t>(n));
        } catch (const std::exception& e) {
            std::ofstream(testing::TempDir() + name) << file.dump(1) << "\n";
            FAIL() << replay << ": " << e.what() << "\n" << file.dump(1);
        }
        const bool ok = play.outcome.result != PlayEnd::Playing && play.animate == 0 &&
                        play.matching == 0 && play.gravity == 0;
        if (!ok) std::ofstream(testing::TempDir() + name) << file.dump(1) << "\n";
        EXPECT_NE(play.outcome.result, PlayEnd::Playing) << replay << "\n" << file.dump(1);
        EXPECT_EQ(play.animate, 0) << replay;
        EXPECT_EQ(play.matching, 0) << replay;
        EXPECT_EQ(play.gravity, 0) << replay;
    }
}

std::vector<Shard> Shards() {
    std::vector<Shard> out;
    for (int i = 0; i < kShards; ++i)
        out.push_back({i});
    return out;
}

// Shards, so that the plays spread over the cores CTest runs tests on.
INSTANTIATE_TEST_SUITE_P(RandomLevels, LevelProperty, testing::ValuesIn(Shards()), ParamName());

}  // namespace
}  // namespace cf::test
