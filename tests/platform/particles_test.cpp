/*
 * Checks particle emission, ageing, motion and repeatability by stepping a world frame by frame. A
 * JSON template is loaded and instantiated, and the resulting system is then read directly after a
 * known number of frames. A frame lasts 1/60 s, so the expected counts follow from the template's
 * numbers.
 */
#include "platform/particles.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/content.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

// The lifetime of 0.41 s is 24.6 frames, so no death falls exactly on a frame boundary. A rate of
// 30 per second gives one particle every other frame.
constexpr const char* kBurst = R"({"templates": {"Sparks": {"position": [1, 2], "particles": {
    "duration": 0.5, "startLifetime": 0.41, "burst": 6, "rate": 30, "speed": [1, 3],
    "size": [0.1, 0.3], "color": "#ffffff", "endColor": "#ff000000", "gravity": 9}}}})";

class ParticlesTest : public WorldTest {
  protected:
    ParticleSystem& Make() {
        world().content().LoadJson(nlohmann::json::parse(kBurst), "fx.json");
        return *world().content().Instantiate("Sparks").GetComponent<ParticleSystem>();
    }
};

// Positions of every particle after each of `frames` frames, in a fresh world of `seed`.
std::vector<float> Trace(uint64_t seed, int frames) {
    World w(seed);
    WorldScope scope(w);
    w.content().LoadJson(nlohmann::json::parse(kBurst), "fx.json");
    auto* ps = w.content().Instantiate("Sparks").GetComponent<ParticleSystem>();
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        // Stepping singly records the whole path. The traces then also differ if a particle is
        // born or dies on another frame.
        w.RunFrames(1);
        for (auto& q : ps->particles()) {
            out.push_back(q.position.x);
            out.push_back(q.position.y);
        }
    }
    return out;
}

TEST_F(ParticlesTest, SameSeedSameSparks) {
    EXPECT_EQ(Trace(7, 40), Trace(7, 40));
    EXPECT_NE(Trace(7, 40), Trace(8, 40));
}

TEST_F(ParticlesTest, NeverDrawsFromTheGameRandomSource) {
    // A copy of the generator keeps its state from before the effect. If the particles drew from
    // the game's generator, the next numbers would differ.
    Random untouched = world().random();
    Make();
    Frames(40);
    EXPECT_EQ(world().random().NextU32(), untouched.NextU32());
}

TEST_F(ParticlesTest, BurstRateLifetimeAndEnd) {
    auto& ps = Make();
    EXPECT_EQ(ps.particleCount(), 6u) << "the burst comes out on awake";
    EXPECT_EQ(ps.particles()[0].position, (Vec2{1, 2}));
    Frames(15);  // 0.25 s: one more every other frame, none old enough to die
    // 0.25 s at 30 per second is 7.5, so 7 whole particles on top of the burst of 6.
    EXPECT_EQ(ps.particleCount(), 13u);
    for (auto& q : ps.particles()) {
        EXPECT_GE(q.size, 0.1f);
        EXPECT_LE(q.size, 0.3f);
    }
    Frames(14);  // the burst and the first two of the rate are gone
    // After 29 frames the rate has given 14, which makes 20 with the burst, and 8 of them have
    // died.
    EXPECT_EQ(ps.particleCount(), 12u);
    EXPECT_TRUE(ps.isPlaying());
    Frames(2);  // past the duration: emission ends, the particles live on
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    Frames(30);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticlesTest, FadesAndFalls) {
    auto& ps = Make();
    float vy = ps.particles()[0].velocity.y;
    Frames(12);  // 0.2 s, about half a life
    // Index 0 is still the same particle, since none dies before 0.41 s.
    const Particle& q = ps.particles()[0];
    float t = 0.2f / 0.41f;
    EXPECT_NEAR(q.velocity.y, vy - 9 * 0.2f, 1e-4);
    EXPECT_NEAR(q.color.g, 1 - t, 1e-3);
    EXPECT_NEAR(q.color.a, 1 - t, 1e-3);
}

TEST_F(ParticlesTest, FrozenGameFreezesParticles) {
    auto& ps = Make();
    Time::SetTimeScale(0);
    Vec2 p = ps.particles()[0].position;
    Frames(10);
    EXPECT_EQ(ps.particles()[0].position, p);
}

TEST_F(ParticlesTest, LoopingRestartsTheBurst) {
    auto& o = world().CreateObject("loop");
    auto& ps = o.AddComponent<ParticleSystem>();
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"L": {"particles": {
        "duration": 0.25, "startLifetime": 0.1, "burst": 3, "loop": true}}}})"),
                               "fx.json");
    auto& looping = *world().content().Instantiate("L").GetComponent<ParticleSystem>();
    // 16 frames are 0.267 s. The first burst died after 0.1 s, so three live particles can only
    // come from the second.
    Frames(16);  // just past one cycle
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_EQ(looping.particleCount(), 3u) << "the second cycle's burst";
    EXPECT_EQ(ps.particleCount(), 0u);
}

}  // namespace
}  // namespace cf
