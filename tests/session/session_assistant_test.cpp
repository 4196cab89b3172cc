/*
 * Sets the session's counters, phase and level by hand and checks what the session derives from
 * them, without building a board. The fixture installs one level as the current one and creates
 * the session with its animation partner, so a test can change `level` or `session` and see the
 * effect at once. The cases cover the reset, the gates that keep swaps, matches and falling chips
 * apart, the remaining resource, the debug actions, the reported counters and the lookup of mixes.
 */
#include "session/session_assistant.h"

#include <gtest/gtest.h>

#include "board/level_profile.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "support/test_world.h"

namespace cf {
namespace {

class SessionTest : public test::WorldTest {
  protected:
    // The level becomes the current one before the session component is created. `level` and
    // `LevelProfile::main()` share one object, so later edits through `level` are what the session
    // reads.
    SessionTest() {
        level = std::make_shared<LevelProfile>();
        LevelProfile::main() = level;
        session = &world().CreateObject("Session").AddComponent<SessionAssistant>();
        world().CreateObject("Animation").AddComponent<AnimationAssistant>();  // its partner
    }
    std::shared_ptr<LevelProfile> level;
    SessionAssistant* session;
};

TEST_F(SessionTest, ResetStartsALevelAfresh) {
    // Every value set here differs from the one expected after the reset, so a field that the
    // reset skipped would show.
    session->score = 50;
    session->eventCount = 9;
    session->gravity = 2;
    session->EnterPhase(LevelPhase::Playing);
    session->countOfEachTargetCount = {1, 2, 3, 4, 5, 6};
    level->moveCount = 17;
    level->duration = 45;
    SessionAssistant::Reset();
    EXPECT_EQ(session->score, 0);
    EXPECT_EQ(session->eventCount, 0);
    EXPECT_EQ(session->gravity, 0);
    EXPECT_FALSE(session->isPlaying());
    EXPECT_TRUE(session->firstChipGeneration);
    EXPECT_EQ(session->movesCount, 17);
    EXPECT_FLOAT_EQ(session->timeLeft, 45);
    EXPECT_EQ(session->countOfEachTargetCount, (std::array<int, 6>{}));
    // The ids start again at 1 after a reset and each call hands out the next, so these two calls
    // depend on their order.
    EXPECT_EQ(session->GetMovementID(), 1);
    EXPECT_EQ(session->GetMovementID(), 2);
}

TEST_F(SessionTest, GatesFollowTheCounters) {
    struct Case {
        bool playing;
        int animate, matching, gravity;
        // Every gate needs a playing session. Swaps may overlap swaps and matches may overlap
        // matches, but each is held back by the other and by falling chips. Gravity may start when
        // the other two counters are zero, and goes on regardless once chips fall. Waiting needs
        // all three at zero.
        bool canAnimate, canMatch, canGravity, canWait;
    } cases[] = {
        {false, 0, 0, 0, false, false, false, false}, {true, 0, 0, 0, true, true, true, true},
        {true, 1, 0, 0, true, false, false, false},  // a swap runs
        {true, 1, 0, 2, false, false, true, false},  // chips already falling go on
        {true, 0, 1, 0, false, true, false, false},  // a chip is being destroyed
        {true, 0, 1, 1, false, false, true, false},   {true, 0, 0, 1, false, false, true, false},
    };
    for (auto& c : cases) {
        session->EnterPhase(c.playing ? LevelPhase::Playing : LevelPhase::Idle);
        session->animate = c.animate;
        session->matching = c.matching;
        session->gravity = c.gravity;
        SCOPED_TRACE(testing::Message() << c.animate << c.matching << c.gravity);
        EXPECT_EQ(session->CanIAnimate(), c.canAnimate);
        EXPECT_EQ(session->CanIMatch(), c.canMatch);
        EXPECT_EQ(session->CanIGravity(), c.canGravity);
        EXPECT_EQ(session->CanIWait(), c.canWait);
    }
}

TEST_F(SessionTest, ResourceAndGoalNames) {
    // The resource is the share that is left: 5 of 20 moves gives 0.25, and further down 20 of 80
    // seconds gives the same.
    level->moveCount = 20;
    session->movesCount = 5;
    EXPECT_FLOAT_EQ(session->GetResource(), 0.25f);
    level->limitation = Limitation::Time;
    level->duration = 0;
    EXPECT_FLOAT_EQ(session->GetResource(), 0);  // no division by zero
    level->duration = 80;
    session->timeLeft = 20;
    EXPECT_FLOAT_EQ(session->GetResource(), 0.25f);

    // The value 9 stands for a target without a name and exercises the fallback.
    const std::pair<FieldTarget, const char*> names[] = {
        {FieldTarget::None, "目标分数"},      {FieldTarget::Jelly, "果冻粉碎"},
        {FieldTarget::Block, "粉碎冰块"},     {FieldTarget::Color, "颜色集合"},
        {FieldTarget::SugarDrop, "糖果消除"}, {static_cast<FieldTarget>(9), "Unknown"}};
    for (auto& [target, name] : names) {
        level->target = target;
        EXPECT_EQ(session->GetTargetModeName(), name);
    }
}

TEST_F(SessionTest, DebugActionsActOnlyWhilePlaying) {
    level->thirdStarScore = 999;
    session->movesCount = 7;
    // Run before the session plays, the action must leave the 7 moves alone. The same action after
    // `EnterPhase` uses them up and lifts the score to the third star's 999.
    world().debug().Run("Complete the level");
    EXPECT_EQ(session->movesCount, 7);
    session->EnterPhase(LevelPhase::Playing);
    world().debug().Run("Complete the level");
    EXPECT_EQ(session->movesCount, 0);
    EXPECT_TRUE(session->reachedTheTarget());
    EXPECT_EQ(session->score, 999);
    world().debug().Run("Fail the level");
    EXPECT_FALSE(session->reachedTheTarget());
    EXPECT_EQ(session->phase(), LevelPhase::Losing);
}

TEST_F(SessionTest, EachFrameReportsTheCounters) {
    session->matching = 3;
    // The counters are published during a frame, so one has to run before the values, held as
    // text, can be read.
    Frames(1);
    EXPECT_EQ(world().debug().Value("Session", "Matching"), "3");
    EXPECT_EQ(world().debug().Value("Session", "Gravity"), "0");
    EXPECT_EQ(world().debug().Value("Session", "Animate"), "0");
}

TEST_F(SessionTest, MixesAreFoundInEitherOrderFirstRuleFirst) {
    // Both rules fit the same two powerups, in opposite order. The query uses the order of the
    // second, yet the first in the list wins, so the order of the rules decides.
    session->mixes = {{Pair("SimpleBomb", "ColorBomb"), "SimpleMix"},
                      {Pair("ColorBomb", "SimpleBomb"), "ColorMix"}};
    const Mix* m = Mix::FindMix("ColorBomb", "SimpleBomb");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->function, "SimpleMix");
    EXPECT_TRUE(Mix::ContainsThisMix("SimpleBomb", "ColorBomb"));
    // Two of a kind must not match merely because one side of a rule does.
    EXPECT_FALSE(Mix::ContainsThisMix("SimpleBomb", "SimpleBomb"));
}

}  // namespace
}  // namespace cf
