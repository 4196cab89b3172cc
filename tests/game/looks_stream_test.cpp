// The looks-only random stream never reaches the rules: a play gives the same summary, on the
// same frame, however much else draws from `fxRandom()` (more sparks, a shake, another seed).
// The levels bring the looks that draw from it next to what the rules wait on: colour goals whose
// chips fly to their counters, sugar drops flying off the board, ladybirds, branches, jelly and
// the lightnings of colour bombs and rainbow hearts.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/level_file.h"
#include "board/level_profile.h"
#include "platform/component.h"
#include "platform/random.h"
#include "platform/world.h"
#include "support/level_play.h"
#include "support/param_names.h"

namespace cf::test {
namespace {

// Draws from the looks stream every frame, one to four values, as extra effects would.
// It counts its frames into the test's own variable, which outlives the play's world.
class LooksNoise : public Component {
  public:
    int* frames = nullptr;

  protected:
    void Update() override {
        Random& fx = world().fxRandom();
        for (int i = 0, n = 1 + (*frames)++ % 4; i < n; ++i)
            fx.NextU32();
    }
};

struct LooksCase {
    const char* name;
    // A campaign level's number, or a powerup fixture under tests/data/powerups/, which is given
    // a colour goal of 12 chips of each of its first two colours.
    const char* level;
    std::vector<PlayOptions::Swap> swaps;
    PlayOptions::Bot bot;
    int botMoves;  // 0: until the level is decided
    uint64_t seed;
    friend void PrintTo(const LooksCase& c, std::ostream* os) { *os << c.name; }
};

struct Played {
    std::string summary;
    long long frames = 0;
    int noisyFrames = 0;
};

Played Play(const LooksCase& c, std::optional<uint64_t> looksSeed) {
    PlayOptions options;
    options.script.assign(c.swaps.begin(), c.swaps.end());
    options.bot = c.bot;
    options.botMoves = c.botMoves;
    options.untilEnd = c.botMoves == 0;
    options.maxSeconds = 300;
    options.botSeed = c.seed;
    int noisyFrames = 0;
    auto disturb = [&](World& world) {
        if (!looksSeed) return;
        world.fxRandom().Seed(*looksSeed);
        world.CreateObject("LooksNoise").AddComponent<LooksNoise>().frames = &noisyFrames;
    };
    LevelPlay play;
    if (std::isdigit(static_cast<unsigned char>(c.level[0]))) {
        play = PlayLevel(std::atoi(c.level), options, c.seed, disturb);
    } else {
        auto level =
            ReadLevelFile(std::string(CHIPFALL_TEST_DATA_DIR) + "/powerups/" + c.level + ".json");
        level->target = FieldTarget::Color;
        level->countOfEachTargetCount = {12, 12, 0, 0, 0, 0};
        play = PlayLevel(level, options, c.seed, disturb);
    }
    return {play.outcome.summary.dump(), play.outcome.frames, noisyFrames};
}

class LooksStream : public testing::TestWithParam<LooksCase> {};

TEST_P(LooksStream, DisturbingItLeavesThePlayAsItIs) {
    const LooksCase& c = GetParam();
    const Played plain = Play(c, std::nullopt);
    const Played disturbed = Play(c, 90210);
    ASSERT_GT(disturbed.noisyFrames, 0) << "the noise never drew";
    EXPECT_EQ(disturbed.summary, plain.summary);
    EXPECT_EQ(disturbed.frames, plain.frames);
}

using Bot = PlayOptions::Bot;
const PlayOptions::Swap kMix{4, 4, Side::Left};

INSTANTIATE_TEST_SUITE_P(
    Levels, LooksStream,
    testing::Values(
        LooksCase{"colour_goal_level12", "12", {}, Bot::Greedy, 0, 3},
        LooksCase{"sugar_drops_level33", "33", {}, Bot::Greedy, 0, 2},
        LooksCase{"sugar_drops_level41", "41", {}, Bot::Greedy, 0, 2},
        LooksCase{"branches_level17", "17", {}, Bot::Greedy, 10, 4},
        LooksCase{"jelly_level03", "3", {}, Bot::Greedy, 0, 1},
        LooksCase{"ladybirds", "mix_color_bomb_ladybird", {kMix}, Bot::Greedy, 6, 2},
        LooksCase{"ladybird_swarm", "mix_ladybird_ladybird", {kMix}, Bot::Greedy, 4, 1},
        LooksCase{"colour_bombs", "mix_color_bomb_color_bomb", {kMix}, Bot::Greedy, 6, 1},
        LooksCase{"rainbow_hearts", "mix_rainbow_heart_rainbow_heart", {kMix}, Bot::Greedy, 6, 3}),
    ParamName());

}  // namespace
}  // namespace cf::test
