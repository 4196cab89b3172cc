#include <gtest/gtest.h>

#include "progress/live_system_assistant.h"
#include "progress_fixture.h"
#include "support/param_names.h"

namespace cf {
namespace {

class LivesTest : public test::ProgressTest {
  protected:
    LivesTest() { calendar().SetOffset(8 * 60 * kMinute); }
    void Start(int lives, Ticks due) {
        UserProfile p;
        p["live"] = lives;
        p.next_live_time = DateTime::Local(due);
        SeedProfile(p);
        Build();
        Frames(1);
    }
};

struct CatchUpCase {
    int lives;
    Ticks dueFromNow;  // minutes
    int livesAfter;
    Ticks dueAfterFromNow;
};

void PrintTo(const CatchUpCase& c, std::ostream* os) {
    *os << c.lives << " lives due ";
    if (c.dueFromNow < 0)
        *os << -c.dueFromNow << " min ago";
    else
        *os << "in " << c.dueFromNow << " min";
}

class LivesCatchUp : public LivesTest, public ::testing::WithParamInterface<CatchUpCase> {};

// The first tick after a start gives every life that fell due while the game was closed.
TEST_P(LivesCatchUp, AtTheFirstTick) {
    const CatchUpCase& c = GetParam();
    Start(c.lives, Now() + c.dueFromNow * kMinute);
    EXPECT_EQ(profile()["live"], c.livesAfter);
    EXPECT_EQ(profile().next_live_time.ticks, Now() + c.dueAfterFromNow * kMinute);
    // A tick later nothing more happens.
    Seconds(1);
    EXPECT_EQ(profile()["live"], c.livesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LivesCatchUp,
    ::testing::Values(CatchUpCase{2, -95, 5, 30},   // three due times passed; the limit takes two
                      CatchUpCase{3, -40, 5, 30},   // -40 and -10 passed; +20 is not needed
                      CatchUpCase{2, -35, 4, 25},   // -35 and -5 passed; the rhythm is kept
                      CatchUpCase{4, 10, 4, 10},    // not due yet
                      CatchUpCase{4, 0, 5, 30},     // due this very moment
                      CatchUpCase{5, -500, 5, 30},  // full: the due time moves on
                      CatchUpCase{6, 10, 6, 30}),   // above the limit after a win
    test::ParamName());

TEST_F(LivesTest, AProfileThatNeverHadADueTimeFillsUpAtOnce) {
    Start(0, 0);
    EXPECT_EQ(profile()["live"], 5);
    EXPECT_EQ(profile().next_live_time.ticks, Now() + 30 * kMinute);
}

TEST_F(LivesTest, TheFirstLifeComesAFullPeriodAfterTheCountDrops) {
    Start(5, 0);
    profile()["live"] = 4;  // a level starts
    calendar().Advance(29 * kMinute);
    Seconds(1);
    EXPECT_EQ(profile()["live"], 4);
    calendar().Advance(1 * kMinute);
    Seconds(1);
    EXPECT_EQ(profile()["live"], 5);
}

TEST_F(LivesTest, RegenerationWaitsWhileGameTimeIsFrozenAndCatchesUpAfter) {
    Start(3, Now() + 10 * kMinute);
    Time::SetTimeScale(0);
    calendar().Advance(45 * kMinute);
    Frames(120);
    EXPECT_EQ(profile()["live"], 3);
    Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(profile()["live"], 5);
}

TEST_F(LivesTest, ACounterShowsANewLifeAtOnce) {
    Start(3, Now() + 1 * kMinute);
    SceneObject& o = world().CreateObject("LivesCount");
    o.SetActive(false);
    auto& text = o.AddComponent<TextRenderer>();
    o.AddComponent<ItemCounter>().itemID = "live";
    o.SetActive(true);
    EXPECT_EQ(text.text(), "3");
    calendar().Advance(1 * kMinute);
    Seconds(1);
    EXPECT_EQ(text.text(), "4");
}

TEST_F(LivesTest, TimerText) {
    EXPECT_EQ(LiveSystemAssistant::TimerText(90 * kTicksPerSecond), "01:30");
    EXPECT_EQ(LiveSystemAssistant::TimerText(10 * kMinute), "10:00");
    EXPECT_EQ(LiveSystemAssistant::TimerText(10 * kMinute - 1), "09:59");
    EXPECT_EQ(LiveSystemAssistant::TimerText(0), "00:00");
    EXPECT_EQ(LiveSystemAssistant::TimerText(-5 * kTicksPerSecond), "00:00");
    EXPECT_EQ(LiveSystemAssistant::NextLiveTimerText(), "00:00");  // no profile yet
    Start(4, Now() + 10 * kMinute);
    EXPECT_EQ(LiveSystemAssistant::NextLiveTimerText(), "10:00");
    calendar().Advance(10 * kMinute + 5 * kTicksPerSecond);
    EXPECT_EQ(LiveSystemAssistant::NextLiveTimerText(), "00:00");
}

}  // namespace
}  // namespace cf
