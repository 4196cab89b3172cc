// The feedback around play: the goal banner as a level starts, the callout on a big cascade,
// the camera's shake on the largest blasts and the win page's count-up. All of it is looks: a
// play with it gives the same result as a play without it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "page_layout.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "session/animation_assistant.h"
#include "session/headless_play.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"
#include "support/level_play.h"
#include "ui/audio_assistant.h"
#include "ui/camera_shake.h"
#include "ui/cascade_callout.h"
#include "ui/composite_format.h"
#include "ui/game_camera.h"
#include "ui/goal_banner.h"
#include "ui/score_count_up.h"
#include "ui/score_display.h"
#include "ui/screen_area.h"

namespace cf {
namespace {

constexpr int kFps = 60;

class PlayFeedbackTest : public ::testing::Test {
  protected:
    PlayFeedbackTest() : scene({540, 960}) {}
    World& world() { return scene.world(); }
    SessionAssistant& session() { return *SessionAssistant::main(); }
    template <class T>
    T& One() {
        T* t = world().FindFirst<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    void Frames(int n) { world().RunFrames(n); }
    // Starts a campaign level as the level popup's play button does, up to its board standing.
    void StartLevel(int number) {
        LevelProfile::main() = Level::Get(number);
        FieldAssistant* field = FieldAssistant::main();
        ASSERT_NE(field, nullptr);
        RoutineHandle starting = field->StartRoutine(field->StartLevelRoutine());
        world().RunUntil([&] { return starting.done(); }, 30);
        ASSERT_TRUE(starting.done());
    }
    // The texts drawn under an object now, active ones only.
    static std::vector<std::string> Texts(const SceneObject& o) {
        std::vector<std::string> out;
        for (TextRenderer* t : o.GetComponentsInChildren<TextRenderer>())
            out.push_back(t->text());
        return out;
    }

    test::GameScene scene;
};

// Once the camera is on the board the banner slides in with the level's goal (the colours to
// collect, with their counts, and no other goal kind) and its limit, holds over the board's
// middle and slides out; the play does not wait for it.
TEST_F(PlayFeedbackTest, TheGoalBannerShowsTheLevelsGoalAndLeaves) {
    StartLevel(12);
    GoalBanner& banner = One<GoalBanner>();
    SceneObject* shown = banner.gameObject().Find("Banner");
    ASSERT_NE(shown, nullptr);
    world().RunUntil([&] { return banner.phase() == GoalBanner::Phase::Holding; }, 3);
    ASSERT_EQ(banner.phase(), GoalBanner::Phase::Holding);
    EXPECT_TRUE(session().isPlaying()) << "the level plays under the banner";

    const LevelProfile& level = *LevelProfile::main();
    std::vector<std::string> expected{"第 12 关", "收集"};
    for (int colour = 0; colour < 6; ++colour)
        if (const int n = session().countOfEachTargetCount[static_cast<size_t>(colour)]; n > 0)
            expected.push_back(std::to_string(n));
    expected.push_back("限 " + std::to_string(level.moveCount) + " 步");
    EXPECT_EQ(Texts(*shown), expected);
    EXPECT_EQ(expected.size(), 6u) << "level 12 asks for three colours";

    const Rect area = One<BoardArea>().PanelRect();
    EXPECT_NEAR(shown->localPosition().x, area.center().x, 0.5f);
    EXPECT_NEAR(shown->localPosition().y, area.center().y, 0.5f);

    world().RunUntil([&] { return banner.phase() == GoalBanner::Phase::Hidden; }, 3);
    EXPECT_EQ(banner.phase(), GoalBanner::Phase::Hidden);
    EXPECT_FALSE(shown->activeSelf());
    Frames(kFps);
    EXPECT_EQ(banner.phase(), GoalBanner::Phase::Hidden) << "once per level start";

    // A press sends it off at once, and it is gone within one slide.
    banner.Show();
    Frames(5);
    world().input().PressMouse(0);
    Frames(1);
    world().input().ReleaseMouse(0);
    EXPECT_EQ(banner.phase(), GoalBanner::Phase::Out);
    Frames(static_cast<int>(GoalBanner::kSlideSeconds * kFps) + 2);
    EXPECT_EQ(banner.phase(), GoalBanner::Phase::Hidden);

    // So does a move made without a press (a bot's, a replay's).
    banner.Show();
    Frames(5);
    ++session().swapEvent;
    Frames(1);
    EXPECT_EQ(banner.phase(), GoalBanner::Phase::Out);
}

// The callout shows once the combinations of one move reach a word's number, the highest word
// reached, and nothing below the first; a new move counts afresh, and the bonus at the end of
// a won level (no player swaps) shows none.
TEST_F(PlayFeedbackTest, ABigCascadeShowsTheCalloutAtItsThresholdAndNotBelow) {
    scene.Show("Field", 12);
    CascadeCallout& callout = One<CascadeCallout>();
    ASSERT_EQ(callout.words.size(), 3u);
    ASSERT_EQ(callout.words.front().combinations, 4);
    session().EnterPhase(LevelPhase::Playing);
    session().matching = 1;  // a cascade under way: the board never rests
    PlayTally& tally = PlayTally::Current();

    struct Case {
        int combinations;
        std::string word;
    };
    for (const Case& c : {Case{3, ""}, Case{4, "漂亮！"}, Case{5, "漂亮！"}, Case{6, "太棒了！"},
                          Case{8, "太棒了！"}, Case{9, "不可思议！"}, Case{14, "不可思议！"}}) {
        SCOPED_TRACE(c.combinations);
        ++session().swapEvent;  // a new move
        Frames(kFps * 2);       // any earlier word has gone
        ASSERT_EQ(callout.shown(), "");
        // The combinations come pass by pass, as the match driver claims them.
        for (int i = 0; i < c.combinations; ++i) {
            ++tally.combinations;
            Frames(12);
            if (i + 1 < callout.words.front().combinations) {
                EXPECT_EQ(callout.shown(), "");
            }
        }
        EXPECT_EQ(callout.cascadeCombinations(), c.combinations);
        EXPECT_EQ(callout.shown(), c.word);
    }

    // A rest ends the cascade: three more combinations after it start again from nothing.
    session().matching = 0;
    Frames(static_cast<int>(CascadeCallout::kRestSeconds * kFps) + 2);
    EXPECT_EQ(callout.cascadeCombinations(), 0);
    session().matching = 1;

    // The end-of-level bonus sets off cascades of its own, with the player's swaps off.
    AnimationAssistant::main()->iteraction = false;
    ++session().swapEvent;
    Frames(kFps * 2);
    tally.combinations += 10;
    Frames(2);
    EXPECT_EQ(callout.shown(), "");
    AnimationAssistant::main()->iteraction = true;
    session().matching = 0;
    session().EnterPhase(LevelPhase::Idle);
}

// A mix or a colour bomb shakes the drawn view within kAmplitude and back to exactly nothing;
// the camera itself never moves, so taps land where they would. Other blasts do not shake.
TEST_F(PlayFeedbackTest, TheShakeStaysBoundedAndReturnsToZero) {
    CameraShake& shake = One<CameraShake>();
    Camera& cam = *GameCamera::main()->cam;
    const Vec3 place = cam.gameObject().position();
    const Vec3 tapped = cam.ScreenToWorldPoint({200, 300});
    PlayTally& tally = PlayTally::Current();

    for (int blast = 0; blast < 3; ++blast) {
        SCOPED_TRACE(blast);
        if (blast == 0) ++tally.mixes;
        if (blast == 1) ++tally.setOff["ColorBomb"];
        if (blast == 2) ++tally.setOff["UltraColorBomb"];
        float most = 0;
        int frames = 0;
        for (Frames(1); shake.shaking() && frames < kFps * 2; Frames(1), ++frames) {
            const Vec2 o = cam.viewOffset();
            most = std::max(most, std::hypot(o.x, o.y));
            EXPECT_EQ(cam.gameObject().position(), place);
            EXPECT_EQ(cam.ScreenToWorldPoint({200, 300}), tapped);
        }
        EXPECT_LE(most, CameraShake::kAmplitude);
        EXPECT_GT(most, CameraShake::kAmplitude / 3) << "it does shake";
        EXPECT_LE(frames, static_cast<int>(CameraShake::kSeconds * kFps) + 1);
        EXPECT_EQ(cam.viewOffset().x, 0);
        EXPECT_EQ(cam.viewOffset().y, 0);
    }
    ++tally.setOff["SimpleBomb"];
    tally.combinations += 5;
    Frames(1);
    EXPECT_FALSE(shake.shaking());
}

// The win page counts the score up to the final score exactly, and lights the stars it earns
// one after another as the count passes each threshold, each with its sound in the bank.
TEST_F(PlayFeedbackTest, TheWinPagesStarsComeInOrderAsTheScoreCountsUp) {
    LevelProfile::main() = Level::Get(12);
    const LevelProfile& level = *LevelProfile::main();
    for (const auto& [score, earned] :
         {std::pair{level.thirdStarScore + 1234, 3}, std::pair{level.firstStarScore, 1},
          std::pair{level.firstStarScore - 1, 0}}) {
        SCOPED_TRACE(score);
        session().score = score;
        UIAssistant::main()->ShowPage("LevelList", true);
        Frames(2);
        UIAssistant::main()->ShowPage("YouWin", true);
        ScoreCountUp& count = One<ScoreCountUp>();
        const TextRenderer* label =
            count.gameObject().Find(count.score)->GetComponent<TextRenderer>();
        long long last = 0;
        std::vector<long long> litAt;  // frames at which the stars lit
        for (int frame = 0; frame < kFps * 4; ++frame) {
            Frames(1);
            ASSERT_GE(count.shownScore(), last) << "the count only rises";
            ASSERT_LE(count.shownScore(), score);
            last = count.shownScore();
            while (static_cast<int>(litAt.size()) < count.litStars()) {
                const auto star = static_cast<StarType>(litAt.size());
                EXPECT_GE(count.shownScore(), StarThreshold(level, star))
                    << "a star lights once the count has passed it";
                litAt.push_back(frame);
            }
        }
        EXPECT_EQ(count.shownScore(), score);
        EXPECT_EQ(label->text(), FormatComposite("{0:N0}", {static_cast<long long>(score)}).text);
        EXPECT_EQ(count.litStars(), earned);
        for (size_t i = 1; i < litAt.size(); ++i)
            EXPECT_GE(litAt[i] - litAt[i - 1],
                      static_cast<int>(ScoreCountUp::kStarGapSeconds * kFps))
                << "one after another";
    }
    for (const std::string& sound : One<ScoreCountUp>().sounds)
        EXPECT_NE(AudioAssistant::main()->GetSoundByName(sound), nullptr) << sound;
}

// The same seed plays the same with the feedback as without it: the banner, the callouts, the
// shake and the count-up change nothing that the rules see.
TEST(PlayFeedbackLooksOnly, APlayIsTheSameWithoutTheFeedback) {
    PlayOptions options;
    options.bot = PlayOptions::Bot::Greedy;
    options.untilEnd = true;
    for (int number : {5, 12}) {
        SCOPED_TRACE(number);
        auto play = [&](bool feedback) {
            std::unique_ptr<World> world = test::GameWorld(3);
            WorldScope scope(*world);
            if (!feedback) {
                for (auto* c : world->FindAll<GoalBanner>(true))
                    c->gameObject().SetActive(false);
                for (auto* c : world->FindAll<CascadeCallout>(true))
                    c->gameObject().SetActive(false);
                for (auto* c : world->FindAll<CameraShake>(true))
                    c->SetEnabled(false);
                for (auto* c : world->FindAll<ScoreCountUp>(true))
                    c->SetEnabled(false);
            }
            return PlayHeadless(*world, Level::Get(number), options).summary.dump();
        };
        EXPECT_EQ(play(true), play(false));
    }
}

}  // namespace
}  // namespace cf
