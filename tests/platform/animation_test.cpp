/*
 * Plays, fades, steps and samples named clips on the Animation of one object built from a JSON
 * template, then compares the resulting pose with values worked out by hand. Nearly all tests
 * share a fixture that loads the template and instantiates it; they advance the world in frames of
 * 1/60 s and read the transform and the face sprite back. The position clips move x from 0 to 10
 * within one second, so x is ten times the place in the clip. The last test needs no world: it
 * checks the time wrapping of AnimationClip bit for bit against a plain remainder.
 */
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

// One object "T" with a child "Body/Face" (a sprite) and four one-second clips that move x from
// 0 to 10, in each wrap mode, plus a fade of the face.
constexpr const char* kTemplates = R"({"templates": {"T": {
    "clips": {
        "Once":     {"length": 1, "wrap": "once",
                     "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]},
        "Loop":     {"length": 1, "wrap": "loop",
                     "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]},
        "PingPong": {"length": 1, "wrap": "pingpong",
                     "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]},
        "Loop2":    {"length": 1, "wrap": "loop", "repeats": 2,
                     "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]},
        "PingPong1": {"length": 1, "wrap": "pingpong", "repeats": 1,
                     "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]},
        "Clamp":    {"length": 1, "wrap": "clamp",
                     "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]},
        "Fade":     {"length": 0.5, "tracks": [
                     {"path": "Body/Face", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
                     {"path": "Body/Face", "property": "color", "keys": [[0, "#ffffff"], [0.5, "#ff0000"]]},
                     {"path": "Body", "property": "rotation", "keys": [[0, 0], [0.5, 90]]},
                     {"path": "Body", "property": "scale", "keys": [[0, [1, 1]], [0.5, [2, 3]]]}]}
    },
    "children": [{"name": "Body", "children": [{"name": "Face", "sprite": {}}]}]
}}})";

class AnimationTest : public WorldTest {
  protected:
    // The template has to be loaded before Instantiate can find "T" by name. No component is added
    // by hand: the Animation comes from the template's "clips" entry.
    AnimationTest() {
        world().content().LoadJson(nlohmann::json::parse(kTemplates), "anim.json");
        obj = &world().content().Instantiate("T");
        anim = obj->GetComponent<Animation>();
    }
    // Doubles as a clock for the position clips: x = 5 means the pose of 0.5 s.
    float x() const { return obj->localPosition().x; }
    // Steps a number of frames of 1/60 s.
    void Step(int frames) { Frames(frames); }

    // Both pointers only observe; the object belongs to the world and the fixture never deletes
    // it.
    SceneObject* obj = nullptr;
    Animation* anim = nullptr;
};

// Each row runs one clip for a number of frames and checks both where x stands and whether the
// clip still counts as playing, because the two differ by mode: past the end Once and Clamp both
// hold x = 10, but only Once has stopped.
TEST_F(AnimationTest, WrapModes) {
    struct Case {
        const char* clip;
        int frames;
        float x;
        bool playing;
    };
    // Loop at 75 frames is 1.25 s, which falls at 0.25 s and gives 2.5; PingPong at the same time
    // is on its way back, at 2 - 1.25 = 0.75 s, and gives 7.5. A round of PingPong is there and
    // back, so PingPong1 lasts two seconds, as long as the two rounds of Loop2. The rows at 61 and
    // 121 frames lie one frame past an end, so that rounding in the summed steps does not decide
    // them.
    const Case cases[] = {
        {"Once", 30, 5, true},
        {"Once", 61, 10, false},
        {"Once", 90, 10, false},
        {"Loop", 30, 5, true},
        {"Loop", 75, 2.5f, true},
        {"PingPong", 30, 5, true},
        {"PingPong", 75, 7.5f, true},
        {"PingPong", 120, 0, true},
        {"Clamp", 90, 10, true},
        // Rounds that end by themselves, back at the first pose.
        {"Loop2", 90, 5, true},
        {"Loop2", 121, 0, false},
        {"PingPong1", 90, 5, true},
        {"PingPong1", 121, 0, false},
    };
    for (const auto& c : cases) {
        // All rows share one component. Without this reset the second Loop row would go on from
        // 0.5 s, since Play does not rewind a clip that is still playing.
        anim->Stop();
        anim->SetTime(c.clip, 0);
        ASSERT_TRUE(anim->Play(c.clip));
        Step(c.frames);
        EXPECT_NEAR(x(), c.x, 1e-3) << c.clip << " after " << c.frames;
        EXPECT_EQ(anim->IsPlaying(c.clip), c.playing) << c.clip << " after " << c.frames;
    }
}

TEST_F(AnimationTest, PlayAppliesTheFirstPoseAndDoesNotRewindAPlayingClip) {
    obj->SetLocalPosition({3, 4, 7});
    // No frame runs between Play and the check: the pose at time 0 is applied inside the call. The
    // z of 7 shows that a track with [x, y] keys writes only those two.
    anim->Play("Once");
    EXPECT_EQ(obj->localPosition(), (Vec3{0, 0, 7})) << "two-value keys leave z alone";
    Step(30);
    anim->Play("Once");
    EXPECT_NEAR(anim->Time("Once"), 0.5f, 1e-4) << "playing again goes on";
    anim->Stop("Once");
    anim->Play("Once");
    EXPECT_FLOAT_EQ(anim->Time("Once"), 0) << "a stopped clip starts over";
}

// Play without a fade leaves a single clip running. The checks with a name ask about that clip,
// while isPlaying() and Stop() without a name cover the whole component.
TEST_F(AnimationTest, PlayingOneClipStopsTheOthers) {
    anim->Play("Loop");
    anim->Play("Fade");
    EXPECT_FALSE(anim->IsPlaying("Loop"));
    EXPECT_TRUE(anim->IsPlaying("Fade"));
    EXPECT_TRUE(anim->isPlaying());
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, StopHoldsThePose) {
    anim->Play("Once");
    Step(30);
    // Half a second in, x is 5. Stop neither rewinds to the first pose nor jumps to the last, and
    // the frames after it must not move the object.
    anim->Stop();
    Step(30);
    EXPECT_NEAR(x(), 5, 1e-3);
}

// A cross fade blends from the values found when it starts towards the moving clip, with a weight
// that grows evenly over the fade time. After 0.25 s of a 0.5 s fade the weight is one half: 20 *
// 0.5 + 2.5 * 0.5 = 11.25.
TEST_F(AnimationTest, CrossFadeEasesFromWhereThePropertiesStand) {
    obj->SetLocalPosition({20, 0, 0});
    auto* face = obj->Find("Body/Face")->GetComponent<SpriteRenderer>();
    // Differs from the 1 of the Fade clip's first alpha key, so a jump at the start of the second
    // fade would show. The Once clip has no alpha track and leaves the value alone until then.
    face->SetAlpha(0.2f);
    anim->CrossFade("Once", 0.5f);
    EXPECT_NEAR(x(), 20, 1e-3) << "no jump at the start";
    Step(15);  // 0.25 s: the clip says 2.5, half of the way there from 20
    EXPECT_NEAR(x(), 11.25f, 1e-3);
    Step(15);  // the fade is over: the clip alone
    EXPECT_NEAR(x(), 5, 1e-3);

    anim->CrossFade("Fade", 0.25f);  // alpha and colour tracks of a child ease too
    EXPECT_NEAR(face->alpha(), 0.2f, 1e-3);
    // The 0.25 s fade has just ended, so the clip's own value counts: alpha runs from 1 to 0 in
    // 0.5 s and is at 0.5 half way.
    Step(15);
    EXPECT_NEAR(face->alpha(), 0.5f, 1e-3);

    obj->SetLocalPosition({20, 0, 0});
    anim->Play("Loop");  // Play still jumps
    EXPECT_NEAR(x(), 0, 1e-3);
}

// A wrong clip name is reported through the return value and the log, so callers go on running.
// Length answers 0 for an unknown clip, which matters to code that divides by it or takes a
// remainder.
TEST_F(AnimationTest, UnknownClipIsAnErrorLineNotAThrow) {
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(world().log().Contains("no clip 'Nope'", LogLevel::Error));
    EXPECT_FALSE(anim->Play()) << "no default clip";
    EXPECT_FALSE(anim->Has("Nope"));
    EXPECT_FLOAT_EQ(anim->Length("Nope"), 0);
    EXPECT_FLOAT_EQ(anim->Length("Fade"), 0.5f);
}

// Half way through Fade every track is at the middle of its keys: alpha 0.5, green 0.5 between
// white and red, rotation 45 and scale y 2 between 1 and 3.
TEST_F(AnimationTest, ChildTracksMoveRenderersAndTransforms) {
    anim->Play("Fade");
    Step(15);  // 0.25 s, half way
    SceneObject* body = obj->Find("Body");
    auto* face = obj->Find("Body/Face")->GetComponent<SpriteRenderer>();
    EXPECT_NEAR(face->alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(face->tint().g, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(face->color().g, 1) << "clips tint; the colour stays the game's";
    EXPECT_NEAR(body->localRotation(), 45, 1e-2);
    EXPECT_NEAR(body->localScale().y, 2, 1e-3);
    // Now 0.75 s have passed, beyond the clip's 0.5 s. Fade names no wrap mode and behaves like a
    // once clip: it holds its last keys and stops.
    Step(30);
    EXPECT_FLOAT_EQ(face->alpha(), 0);
    EXPECT_FALSE(anim->IsPlaying("Fade"));
}

// Two instances of the same template play the same clip, one on unscaled time and one on game
// time, so the clock they follow is the only difference between them.
TEST_F(AnimationTest, UnscaledClipsRunWhileTheGameIsFrozen) {
    auto& frozen = world().content().Instantiate("T");
    auto* fa = frozen.GetComponent<Animation>();
    anim->SetUnscaled(true);
    Step(1);
    Time::SetTimeScale(0);
    anim->Play("Once");
    fa->Play("Once");
    Step(30);
    EXPECT_NEAR(x(), 5, 1e-3) << "unscaled clip moves";
    EXPECT_FLOAT_EQ(frozen.localPosition().x, 0) << "game-time clip stands still";
    // A clip that stands still on frozen game time has not ended, so a routine waiting on
    // IsPlaying keeps waiting until time runs again.
    EXPECT_TRUE(fa->IsPlaying("Once"));
}

TEST_F(AnimationTest, SpeedScalesTheClip) {
    anim->SetSpeed("Once", 2);
    anim->Play("Once");
    // A quarter of a second at speed 2 covers 0.5 s of the clip, hence x = 5.
    Step(15);
    EXPECT_NEAR(x(), 5, 1e-3);
    EXPECT_FLOAT_EQ(anim->Speed("Once"), 2);
}

TEST_F(AnimationTest, AdvanceStepsAClipByHand) {
    // Panels drive their clips themselves on unscaled time; the clip need not play.
    anim->Advance("Once", 0.25f);
    // No frame has run: Advance moves the clip's time and applies the pose at once, without
    // marking the clip as playing.
    EXPECT_NEAR(x(), 2.5f, 1e-4);
    EXPECT_FALSE(anim->IsPlaying("Once"));
    // Here too the pose changes without a frame: the time is put at the end and Sample applies the
    // pose for it.
    anim->SetTime("Once", anim->Length("Once"));
    anim->Sample("Once");
    EXPECT_NEAR(x(), 10, 1e-4);
    EXPECT_TRUE(anim->AtEnd("Once"));
    anim->Play("Once");
    // Two seconds overshoot a clip of one second. The time is held at the length, so it reads 1
    // and not 2.
    anim->Advance("Once", 2);
    EXPECT_FALSE(anim->IsPlaying("Once")) << "a once clip stepped past its end stops";
    EXPECT_FLOAT_EQ(anim->Time("Once"), 1);
}

// Time returns the total since the start, not the place within the round: 90 frames give 1.5.
// Whoever needs the place in the clip takes the remainder by its length, here 0.5.
TEST_F(AnimationTest, LoopTimeCountsCycles) {
    anim->Play("Loop");
    Step(90);
    EXPECT_NEAR(anim->Time("Loop"), 1.5f, 1e-3);
    EXPECT_NEAR(std::fmod(anim->Time("Loop"), anim->Length("Loop")), 0.5f, 1e-3);
}

// A routine that waits for a clip, as the chips do.
class Waiter : public Component {
  public:
    bool done = false;
    // The Ref is taken by value, so the coroutine keeps its own copy across suspensions. The loop
    // tests it again after each frame before using it; if it has turned empty, the wait ends and
    // done is still set.
    Routine WaitClip(Ref<Animation> anim) {
        anim->Play("Once");
        while (anim && anim->IsPlaying("Once"))
            co_await NextFrame();
        done = true;
    }
};

TEST_F(AnimationTest, RoutinesWaitForAClipToStop) {
    auto& w = obj->AddComponent<Waiter>();
    w.StartRoutine(w.WaitClip(Ref<Animation>(anim)));
    // The clip lasts 60 frames. Checking at 58 and 62 leaves two frames of slack on either side,
    // so the test does not depend on whether clip or routine is updated first within a frame.
    Step(58);
    EXPECT_FALSE(w.done);
    Step(4);
    EXPECT_TRUE(w.done);
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyWhenAwake) {
    world().content().LoadJson(nlohmann::json::parse(R"({"templates": {"Auto": {
        "clips": {"Idle": {"length": 1, "wrap": "loop",
                           "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}]}},
        "defaultClip": "Idle", "playAutomatically": true}}})"),
                               "anim.json");
    // Neither Play nor a frame follows: instantiating the template is enough to start the default
    // clip.
    auto& o = world().content().Instantiate("Auto");
    EXPECT_TRUE(o.GetComponent<Animation>()->IsPlaying("Idle"));
    EXPECT_EQ(o.GetComponent<Animation>()->defaultClip(), "Idle");
}

// A track whose path leads to no child must not stop the clip or fill the log. The clip is built
// in code and added at run time, then played for several frames, and the matching log lines are
// counted.
TEST_F(AnimationTest, MissingChildIsWarnedOnce) {
    AnimationClip c;
    c.name = "Ghost";
    c.length = 1;
    AnimationTrack t;
    t.path = "Nobody";
    t.property = AnimationTrack::Property::Alpha;
    t.keys = {{0, {1}}};
    c.tracks.push_back(t);
    anim->AddClip(c);
    anim->Play("Ghost");
    Step(5);
    int warnings = 0;
    for (auto& l : world().log().lines())
        if (l.text.find("no child 'Nobody'") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// Where a looping time falls, as std::fmod has it: the first rounds skip the division, and must
// not move a single bit.
float LocalTimeByFmod(const AnimationClip& c, float time) {
    if (c.wrap == WrapMode::Loop) {
        float m = std::fmod(time, c.length);
        // std::fmod keeps the sign of the time, so a negative remainder is moved up by one length:
        // with length 1, a time of -0.25 falls at 0.75.
        return m < 0 ? m + c.length : m;
    }
    // A ping-pong round is twice the length, and its second half is mirrored: with length 1, a
    // time of 1.25 falls at 2 - 1.25 = 0.75.
    float m = std::fmod(time, 2 * c.length);
    if (m < 0) m += 2 * c.length;
    return m <= c.length ? m : 2 * c.length - m;
}

TEST(AnimationClipTest, LoopingTimesFallWhereTheRemainderPutsThem) {
    for (WrapMode wrap : {WrapMode::Loop, WrapMode::PingPong})
        for (float length : {0.1f, 1.0f / 3, 0.75f, 1.0f, 2.5f}) {
            AnimationClip c;
            c.length = length;
            c.wrap = wrap;
            std::vector<float> times;
            // Covers about -5.2 to 51.9 s in uneven steps: negative times, the first rounds, and
            // for the shortest length several hundred rounds.
            for (int k = -300; k < 3000; ++k)
                times.push_back(static_cast<float>(k) * 0.0173f);
            // The ends of rounds are where a shortcut and a real remainder could disagree, so each
            // is tried exactly, one float below, one float above and negated.
            for (float edge : {length, 2 * length, 3 * length, 4 * length}) {
                times.push_back(edge);
                times.push_back(std::nextafter(edge, 0.0f));
                times.push_back(std::nextafter(edge, 1e9f));
                times.push_back(-edge);
            }
            times.push_back(-0.0f);
            // Compares bits and not values, because == treats 0.0 and -0.0 as equal and would miss
            // a changed sign of zero.
            for (float t : times)
                ASSERT_EQ(std::bit_cast<uint32_t>(c.LocalTime(t)),
                          std::bit_cast<uint32_t>(LocalTimeByFmod(c, t)))
                    << "time " << t << ", length " << length;
        }
}

}  // namespace
}  // namespace cf
