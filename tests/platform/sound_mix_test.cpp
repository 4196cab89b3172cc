// The game's mix: headroom on every sound, a limiter that never lets the sum past its ceiling
// and comes back after a peak, clips read at their own rate, music that loops.

#include "platform/sound_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cf {
namespace {

std::vector<float> Square(int n, float level) {
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<size_t>(i)] = (i / 10) % 2 ? level : -level;
    return s;
}

float Peak(const std::vector<float>& out, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, out.size()); ++i)
        p = std::max(p, std::fabs(out[i]));
    return p;
}

TEST(SoundMixTest, ManyFullScaleBlastsStayBelowTheCeilingAndTheGainComesBack) {
    SoundMix mix(1000);
    const int blast = mix.Add(Square(2000, 1.0f), 1000);
    const int quiet = mix.Add(Square(4000, 0.5f), 1000);
    for (int i = 0; i < 30; ++i)
        mix.PlayEffect(blast, 1.0f);
    std::vector<float> out(2 * 3000);
    mix.Render(out.data(), 3000);
    EXPECT_LE(Peak(out), SoundMix::kCeiling);
    EXPECT_GT(Peak(out, 0, 4000), 0.8f) << "the blasts are loud, not squashed to nothing";
    EXPECT_EQ(Peak(out, 4000), 0.0f) << "and over once their clips end";
    // A lone sound afterwards plays at its headroom, the limiter at rest again.
    mix.PlayEffect(quiet, 1.0f);
    mix.Render(out.data(), 3000);
    EXPECT_NEAR(Peak(out, 2000), 0.5f * SoundMix::kEffectHeadroom, 1e-4);
    EXPECT_EQ(mix.voices(), 1u);
}

TEST(SoundMixTest, ClipsPlayAtTheirRateAndTheMusicLoops) {
    SoundMix mix(1000);
    const int tune = mix.Add(std::vector<float>(250, 1.0f), 250);  // one second at 250 Hz
    mix.PlayMusic(tune, 1.0f);
    std::vector<float> out(2 * 2500);
    mix.Render(out.data(), 2500);
    EXPECT_NEAR(Peak(out), SoundMix::kMusicHeadroom, 1e-4);
    EXPECT_NEAR(out[2 * 2400], SoundMix::kMusicHeadroom, 1e-4) << "still playing after 2.4 s";
    mix.StopMusic();
    mix.Render(out.data(), 10);
    EXPECT_EQ(Peak(out, 0, 20), 0.0f);
    mix.PlayEffect(7, 1.0f);  // no such clip: nothing
    EXPECT_EQ(mix.voices(), 0u);
}

}  // namespace
}  // namespace cf
