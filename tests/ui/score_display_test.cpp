// The score bar decides the stars; stars from memory count strictly above a threshold; bubbles
// and the colour goal's counters.

#include "ui/score_display.h"

#include <gtest/gtest.h>

#include "board/level_profile.h"
#include "platform/camera.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/ui_controls.h"
#include "progress/progress_fixture.h"
#include "session/session_assistant.h"
#include "ui/limit_warning.h"
#include "ui/masks.h"
#include "ui/score_bubble.h"

namespace cf {
namespace {

// Fixture with one level whose star thresholds are 1000, 2000 and 3000, and a session whose score
// the tests set by hand. Star events land in awarded in the order they arrive.
class ScoreDisplayTest : public test::ProgressTest {
  protected:
    ScoreDisplayTest() {
        level = std::make_shared<LevelProfile>();
        level->level = 1;
        level->firstStarScore = 1000;
        level->secondStarScore = 2000;
        level->thirdStarScore = 3000;
        Level::Register(level);
        // The registered level and the main one are the same shared object, so a test that edits
        // level later changes what the code under test reads.
        LevelProfile::main() = level;
        session = &world().CreateObject("Session").AddComponent<SessionAssistant>();
        ScoreBar::onStarGet().Subscribe([this](StarType s) {
            awarded.push_back({s, world().clock().frameCount});
        });
    }
    // ScoreBar is added last, so the sprite, the Fill child and the slider are already there when
    // it first looks for them.
    Slider& Bar() {
        SceneObject& o = world().CreateObject("ScoreBar");
        o.AddComponent<SpriteRenderer>();
        world().CreateObject("Fill", &o).AddComponent<SpriteRenderer>();
        auto& slider = o.AddComponent<Slider>();
        slider.width = 300;
        o.AddComponent<ScoreBar>();
        return slider;
    }
    // The frame number tells stars awarded in a single step from stars awarded along the way.
    struct Award {
        StarType star;
        long long frame;
    };
    std::shared_ptr<LevelProfile> level;
    SessionAssistant* session = nullptr;
    std::vector<Award> awarded;
};

TEST_F(ScoreDisplayTest, TheBarStopsAtTheScoreAndAwardsTheStarsItPasses) {
    Slider& bar = Bar();
    // Set after Bar(), so the bar starts at 0 and has to travel. At 3000 × 0.3 = 900 points a
    // second it needs about 2.8 of the five seconds to reach 2500.
    session->score = 2500;
    Seconds(5);
    EXPECT_FLOAT_EQ(bar.value(), 2500.0f / 3000.0f);
    EXPECT_EQ(session->stars, 2);
    ASSERT_EQ(awarded.size(), 2u);
    EXPECT_EQ(awarded[0].star, StarType::First);
    EXPECT_EQ(awarded[1].star, StarType::Second);
    EXPECT_LT(awarded[0].frame, awarded[1].frame);  // the second after the first
}

TEST_F(ScoreDisplayTest, ThresholdsPassedWithinOneFrameAreAllAwardedInOrder) {
    // The third threshold stays at 3000, so all three lie within 15 points of the starting 2985,
    // and landing on exactly 3000 has to count as reaching the last.
    level->firstStarScore = 2990;
    level->secondStarScore = 2995;
    session->score = 2985;
    Bar();
    Frames(1);  // the bar starts from the score it finds
    session->score = 9000;
    Frames(1);  // one step moves it 3000 × 0.3 / 60 = 15 points: past all three
    ASSERT_EQ(awarded.size(), 3u);
    EXPECT_EQ(awarded[0].star, StarType::First);
    EXPECT_EQ(awarded[1].star, StarType::Second);
    EXPECT_EQ(awarded[2].star, StarType::Third);
    EXPECT_EQ(awarded[0].frame, awarded[2].frame);
    EXPECT_EQ(session->stars, 3);
    Seconds(1);
    EXPECT_EQ(awarded.size(), 3u);  // once per star
}

// The same 2000 points give two answers. From memory, 2000 is above 1000 but not above 2000, so
// one star; in play it reaches the second threshold, so two stars are filled.
TEST_F(ScoreDisplayTest, TheMapCountsStarsStrictlyAboveAThresholdWhilePlayCountsFromIt) {
    Build(false);
    UserProfile p;
    p.SetScore(1, 2000);  // exactly the second threshold
    SeedProfile(p);
    Frames(1);
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), 1);
    // A level without a saved score has no stars.
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(99), 0);

    session->score = 2000;
    std::vector<ScoreStar*> stars;
    for (StarType t : {StarType::First, StarType::Second, StarType::Third}) {
        auto& s = world().CreateObject("Star").AddComponent<ScoreStar>();
        s.starType = t;
        stars.push_back(&s);
    }
    Frames(2);
    EXPECT_TRUE(stars[0]->filled);
    EXPECT_TRUE(stars[1]->filled);
    EXPECT_FALSE(stars[2]->filled);
}

TEST_F(ScoreDisplayTest, ABubbleShowsTheScoreInTheChipsColourRisesAndGoes) {
    // The Text child starts empty, so the 30 found later can only have come from the Bubbling
    // call.
    world().content().LoadJson(
        {{"templates",
          {{"ScoreBubble",
            {{"components", {{{"type", "ScoreBubble"}, {"lifetime", 0.5}, {"rise", 1}}}},
             {"children", {{{"name", "Text"}, {"text", {{"text", ""}}}}}}}}}}},
        "test");
    ScoreBubble::Bubbling(30, {2, 3, 0}, 1);
    Frames(2);
    SceneObject* bubble = world().Find("ScoreBubble");
    ASSERT_NE(bubble, nullptr);
    TextRenderer* text = bubble->Find("Text")->GetComponent<TextRenderer>();
    EXPECT_EQ(text->text(), "30");
    EXPECT_EQ(text->color(), ScoreBubble::colors[1]);
    EXPECT_GT(bubble->position().y, 3);
    // Two frames have already passed, so another half second takes the bubble beyond its lifetime
    // of 0.5.
    Seconds(0.5f);
    EXPECT_EQ(world().Find("ScoreBubble"), nullptr);
}

// Valid colour indexes run from 0 to 5. The test takes the nearest value on either side, and one
// inside to show that white is only the fallback.
TEST_F(ScoreDisplayTest, BubblesOutsideTheSixColoursAreWhite) {
    EXPECT_EQ(ScoreBubble::ColorOf(-1), Color::white());
    EXPECT_EQ(ScoreBubble::ColorOf(6), Color::white());
    EXPECT_EQ(ScoreBubble::ColorOf(2), (Color{0.3f, 0.8f, 1}));
}

TEST_F(ScoreDisplayTest, TheColourGoalShowsOnlyTheColoursStillNeeded) {
    level->target = FieldTarget::Color;
    world().CreateObject("Camera").AddComponent<Camera>();
    SceneObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<ScreenSpace>();
    SceneObject& bar = world().CreateObject("Colors", &canvas);
    // The bar stays off until its items, mask and counts are in place, so its first activation
    // sees complete data.
    bar.SetActive(false);
    for (int i = 0; i < 6; ++i) {
        SceneObject& item = world().CreateObject("Item" + std::to_string(i), &bar);
        // Items start 50 apart, which puts Item1 at 150 and Item3 at 250. Finding them at 100 and
        // 150 later proves that the layout closed the gaps left by hidden colours.
        item.SetLocalPosition({100.0f + 50 * i, 100, 0});
        world().CreateObject("Count", &item).AddComponent<TextRenderer>();
    }
    bar.AddComponent<ModeMask>().visibleMask = {FieldTarget::Color};
    bar.AddComponent<ColorTargetBar>();
    // The index is the colour: three chips of colour 1 and one of colour 3 are still needed, and a
    // zero hides its counter.
    session->countOfEachTargetCount = {0, 3, 0, 1, 0, 0};
    bar.SetActive(true);
    Frames(1);
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(bar.child(static_cast<size_t>(i))->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(bar.Find("Item1/Count")->GetComponent<TextRenderer>()->text(), "3");
    // The shown counters take the first places of the layout, in colour order.
    EXPECT_FLOAT_EQ(bar.Find("Item1")->localPosition().x, 100);
    EXPECT_FLOAT_EQ(bar.Find("Item3")->localPosition().x, 150);
    // Green chips fly to a place in the board's world under the counter's place on screen.
    SceneObject* green = world().Find("ColorTargetItemGreen");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(ScreenSpace::CanvasOf(*green), nullptr);
    // The target has no canvas above it, so its position is in world units. Projected through the
    // camera it must land on (100, 100), where Item1 stands after the layout moved it, not on its
    // first place at x = 150.
    Camera* cam = Camera::Main(world());
    Vec2 pixel = cam->WorldToScreenPoint(green->position());
    EXPECT_NEAR(pixel.x, 100, 0.01);
    EXPECT_NEAR(pixel.y, 100, 0.01);
    EXPECT_EQ(world().Find("ColorTargetItemRed"), nullptr);
    // The flight target is not under the canvas, so hiding the bar does not hide it by itself; it
    // has to be removed explicitly.
    bar.SetActive(false);
    EXPECT_EQ(world().Find("ColorTargetItemGreen"), nullptr);
}

// The limit's box turns to the warning colour at five moves or ten seconds left, pulses once
// per count and then rests at its own scale.
TEST_F(ScoreDisplayTest, TheLimitBoxWarnsNearTheEnd) {
    SceneObject& box = world().CreateObject("LimitBack");
    auto& sprite = box.AddComponent<SpriteRenderer>();
    // Read before the warning is added, because this is the colour the box must return to.
    const Color normal = sprite.color();
    auto& warn = box.AddComponent<LimitWarning>();
    session->EnterPhase(LevelPhase::Playing);
    level->limitation = Limitation::Moves;
    session->movesCount = 6;
    Frames(2);
    EXPECT_FALSE(warn.warning());
    session->movesCount = 5;
    // Five frames are few enough to catch the pulse while the box is still enlarged; the full
    // second below lets it finish.
    Frames(5);
    EXPECT_TRUE(warn.warning());
    EXPECT_EQ(sprite.color(), warn.warningColor);
    EXPECT_GT(box.localScale().x, 1.01f) << "a pulse for the count";
    Seconds(1);
    EXPECT_FLOAT_EQ(box.localScale().x, 1) << "then still";
    session->movesCount = 0;
    Frames(1);
    EXPECT_FALSE(warn.warning()) << "none left: the out-of-moves page speaks";
    EXPECT_EQ(sprite.color(), normal);

    // The moves are still at 0, so only the time left can raise this warning.
    level->limitation = Limitation::Time;
    session->timeLeft = 9.5f;
    Frames(1);
    EXPECT_TRUE(warn.warning());
    // Time is still under ten seconds here: leaving the Playing phase is enough to end the
    // warning.
    session->EnterPhase(LevelPhase::Idle);
    Frames(1);
    EXPECT_FALSE(warn.warning());
}

}  // namespace
}  // namespace cf
