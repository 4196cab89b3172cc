// The small effect components: self-cleaning particles, the hit-driven two-clip animator, the
// sine-wave animator, real-time clips, sorting-layer setters, the board background and the
// landing squash of chips.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "platform/particles.h"
#include "support/test_world.h"
#include "ui/animation_speed.h"
#include "ui/field_background.h"
#include "ui/landing_bump.h"
#include "ui/linear_animatior.h"
#include "ui/particle_effect.h"
#include "ui/ping_pong_animator.h"
#include "ui/set_sorting_layer.h"

namespace cf {
namespace {

using test::WorldTest;

using EffectsTest = WorldTest;

TEST_F(EffectsTest, ALandingSquashesThenGivesTheScaleBackExactly) {
    // The squash lasts 0.3 seconds. The template also carries a clip on the scale, because the
    // last part of the test needs both to compete for the same property.
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"Chip": {
        "components": [{"type": "LandingBump", "amount": 0.2, "length": 0.3}],
        "clips": {"Pop": {"length": 0.2, "tracks": [{"property": "scale",
                                                     "keys": [[0, [1, 1]], [0.2, [0, 0]]]}]}}}}})"),
                               "bump");
    SceneObject& chip = world().content().Instantiate("Chip");
    auto* bump = chip.GetComponent<LandingBump>();
    chip.SendMessage("OnHit");
    // Four frames are about 0.07 seconds, well inside the squash.
    Frames(4);
    EXPECT_GT(chip.localScale().x, 1.02f) << "wider first";
    EXPECT_LT(chip.localScale().y, 0.98f) << "and flatter";
    Seconds(0.3f);
    EXPECT_FALSE(bump->bumping());
    // An exact comparison on purpose: the old scale is put back as it was, so repeated landings
    // cannot add up to a drift.
    EXPECT_EQ(chip.localScale(), Vec3(1, 1, 1));

    // Whatever else changes the scale wins at once; a clip that plays keeps its own pose.
    chip.SendMessage("OnHit");
    Frames(3);
    // An outside write in the middle of a squash. The component has to give up and keep the new
    // value, not restore the scale it remembered.
    chip.SetLocalScale({0.5f, 0.5f, 1});
    Frames(3);
    EXPECT_FALSE(bump->bumping());
    EXPECT_EQ(chip.localScale(), Vec3(0.5f, 0.5f, 1));
    chip.SetLocalScale({1, 1, 1});
    chip.GetComponent<Animation>()->Play("Pop");
    chip.SendMessage("OnHit");
    EXPECT_FALSE(bump->bumping()) << "no squash over a clip";
}

TEST_F(EffectsTest, ParticleEffectsLeaveAfterTheirLifetimeUnlessToldToStay) {
    // A loose effect looks for this object as its parent, so it must exist before the templates
    // are instantiated.
    world().CreateObject("Slots");
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {
        "Sparks": {"components": [{"type": "ParticleEffect", "sortingLayer": "Effects",
                                   "sortingOrder": 3}],
                   "particles": {"duration": 0.5, "startLifetime": 0.5, "burst": 5}},
        "Glow": {"components": [{"type": "ParticleEffect", "killAfterLifetime": false}],
                 "particles": {"duration": 0.5, "startLifetime": 0.5}}}})"),
                               "effects");
    // Ref turns false once its object is destroyed, so the test can ask about an effect that may
    // be gone; a plain reference would dangle.
    Ref<SceneObject> sparks(&world().content().Instantiate("Sparks"));
    Ref<SceneObject> glow(&world().content().Instantiate("Glow"));
    Frames(1);
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->parent(), world().Find("Slots")) << "a loose effect goes under the board";
    auto* ps = sparks->GetComponent<ParticleSystem>();
    EXPECT_STREQ(ps->sortingLayerName(), "Effects");
    EXPECT_EQ(ps->sortingOrder(), 3);
    // The effect lives for 0.5 + 0.5 = 1 second. It is still there after about 0.92 seconds and
    // gone after about 1.12.
    Seconds(0.9f);
    EXPECT_TRUE(sparks);
    Seconds(0.2f);
    EXPECT_FALSE(sparks) << "gone after duration plus lifetime";
    Seconds(5);
    EXPECT_TRUE(glow) << "killAfterLifetime false stays";

    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {
        "Bad": {"components": [{"type": "ParticleEffect", "sortingLayer": "Nowhere"}]}}})"),
                               "bad");
    // Loading the template passes; the unknown layer is reported when an object is made from it.
    EXPECT_THROW(world().content().Instantiate("Bad"), DataError);
}

TEST_F(EffectsTest, PingPongIgnoresHitsMidClipAndReversesAfter) {
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"Toggle": {
        "components": [{"type": "PingPongAnimator", "ping": "Out", "pong": "Back"}],
        "clips": {
          "Out": {"length": 0.5, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [2, 0]]]}]},
          "Back": {"length": 0.5, "tracks": [{"property": "position", "keys": [[0, [2, 0]], [0.5, [0, 0]]]}]}}}}})"),
                               "toggle");
    SceneObject& o = world().content().Instantiate("Toggle");
    auto* pp = o.GetComponent<PingPongAnimator>();
    auto x = [&] { return o.localPosition().x; };
    // The field holds the clip last headed for. It begins as pong, so the first hit plays ping.
    EXPECT_EQ(pp->to, "pong");
    EXPECT_FLOAT_EQ(x(), 0) << "starts at the end of pong";

    world().clock().timeScale = 0;  // on real time: a frozen game does not stop it
    pp->Hit();
    EXPECT_EQ(pp->to, "ping");
    // Half of the 0.5 second clip from 0 to 2, so x is near 1.
    Seconds(0.25f);
    EXPECT_NEAR(x(), 1, 0.05f);
    pp->Hit();  // mid-clip: ignored
    EXPECT_EQ(pp->to, "ping");
    // 0.25 + 0.3 seconds is past the end of the clip, so the next hit is accepted again.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(x(), 2);
    pp->Hit();
    EXPECT_EQ(pp->to, "pong");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(EffectsTest, LinearAnimatorSwingsAroundThePoseItStartedIn) {
    auto& o = world().CreateObject("Leaf");
    o.SetLocalPosition({1, 2, 0});
    o.SetLocalRotation(10);
    LinearAnimatior::Settings s;
    s.rotZ = true;
    s.rotZampl = 5;
    s.rotZfreq = kPi;  // half a turn of the sine per second
    s.rotZvelocity = 2;
    s.posY = true;
    s.posYampl = 0.5f;
    s.posYfreq = kPi;
    o.AddComponent<LinearAnimatior>().SetSettings(s);
    world().clock().timeScale = 0;
    Seconds(0.5f);
    // The start angle 10, plus the swing 5 x sin(pi x 0.5) = 5, plus the steady turn 2 x 0.5 = 1.
    // The height follows the same rule without a steady part: 2 + 0.5 x 1 = 2.5. The game clock is
    // frozen, so the time comes from the unscaled clock.
    EXPECT_NEAR(o.localRotation(), 10 + 5 + 1, 1e-3);
    EXPECT_NEAR(o.localPosition().y, 2.5f, 1e-4);
    EXPECT_FLOAT_EQ(o.localPosition().x, 1) << "axes that are off stay put";
}

TEST_F(EffectsTest, LinearAnimatorWithADurationComesToRestAtItsCentre) {
    auto& o = world().CreateObject("Glow");
    LinearAnimatior::Settings s;
    s.sizeX = s.sizeY = true;
    s.sizeXampl = s.sizeYampl = 0.1f;
    s.sizeXfreq = s.sizeYfreq = 4.5f;
    s.duration = 1;
    auto& la = o.AddComponent<LinearAnimatior>();
    la.SetSettings(s);
    Seconds(0.3f);
    EXPECT_GT(std::fabs(o.localScale().x - 1), 0.01f) << "it swings";
    // Past the duration of 1 second. The sine itself is not at zero there, sin(4.5) is about
    // -0.98, so a scale of 1 shows that the component returns to its centre instead of stopping
    // where it happens to be.
    Seconds(1);
    EXPECT_FLOAT_EQ(o.localScale().x, 1);
    EXPECT_FLOAT_EQ(o.localScale().y, 1);
    EXPECT_FALSE(la.enabled()) << "and then stops changing anything";
}

TEST_F(EffectsTest, AnimationSpeedRunsTheDefaultClipOnRealTime) {
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"Spinner": {
        "components": [{"type": "Animation", "defaultClip": "Spin", "playAutomatically": true,
                        "clips": {"Spin": {"length": 1, "wrap": "loop", "tracks": [
                          {"property": "rotation", "keys": [[0, 0], [1, 360]]}]}}},
                       {"type": "AnimationSpeed", "speed": 2, "offset": 0.25, "realTimeScale": true}]}}})"),
                               "spinner");
    SceneObject& o = world().content().Instantiate("Spinner");
    world().clock().timeScale = 0;
    Frames(1);  // Start: offset a quarter of the clip
    auto* anim = o.GetComponent<Animation>();
    // Read after the first frame, so it holds the offset of 0.25 and perhaps one frame of play at
    // double speed, about 0.03. That is why the last check allows 0.04.
    const float start = anim->Time("Spin");
    // 0.25 seconds at speed 2 move the clip by 0.5. From 0.25 that ends near 0.75, before the loop
    // point at 1, so the plain difference is valid.
    Seconds(0.25f);
    EXPECT_NEAR(anim->Time("Spin") - start, 0.5f, 0.02f) << "twice as fast, on real time";
    EXPECT_NEAR(start, 0.25f, 0.04f);
}

TEST_F(EffectsTest, SortingLayerSettersReachTheirRenderer) {
    auto& o = world().CreateObject("Trail");
    auto& line = o.AddComponent<LineRenderer>();
    auto& set = o.AddComponent<SetSortingLayer>();
    // The Trail type also has to find a LineRenderer on the object. The settings are made after
    // the component is added, and the frame below lets them reach the renderer.
    set.type = SortingLayerType::Trail;
    set.sortingLayerName = "Effects";
    set.sortingOrder = 7;
    Frames(1);
    EXPECT_STREQ(line.sortingLayerName(), "Effects");
    EXPECT_EQ(line.sortingOrder(), 7);
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {
        "Bad": {"components": [{"type": "SetSortingLayer", "sortingLayerName": "Nope"}]}}})"),
                               "bad");
    EXPECT_THROW(world().content().Instantiate("Bad"), DataError);
}

TEST_F(EffectsTest, BackgroundCoversTheViewWithoutStretching) {
    world().screen().width = 540;
    world().screen().height = 960;
    auto& camObj = world().CreateObject("Camera");
    camObj.AddComponent<Camera>().SetOrthographicSize(5);
    auto& bgObj = world().CreateObject("Background", &camObj);
    auto& bg = bgObj.AddComponent<FieldBackground>();
    FieldBackground::Picture wide;
    wide.aspect = 1;  // wider than the portrait screen: fills the height, runs past the sides
    FieldBackground::background() = wide;
    Frames(1);
    // An orthographic size of 5 shows 10 units of height and 10 x 540 / 960 = 5.625 of width. The
    // square picture must cover both, so it becomes 10 x 10.
    EXPECT_NEAR(bg.image->size().y, 10, 1e-4);
    EXPECT_NEAR(bg.image->size().x, 10, 1e-4);

    world().screen().width = 1920;  // now the picture is the taller one
    world().screen().height = 1080;
    Frames(1);
    // The view is now 10 x 1920 / 1080 = 17.8 units wide and still 10 high. The width decides, and
    // the height grows along with it to keep the picture square.
    EXPECT_NEAR(bg.image->size().x, 10 * 1920 / 1080.0f, 1e-3);
    EXPECT_NEAR(bg.image->size().y, 10 * 1920 / 1080.0f, 1e-3);
}

}  // namespace
}  // namespace cf
