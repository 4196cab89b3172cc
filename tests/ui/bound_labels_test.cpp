// Labels bound to game values: the template formats, the key table, the goal sentence and the
// masks.

#include <gtest/gtest.h>

#include "board/level_profile.h"
#include "platform/render.h"
#include "progress/progress_fixture.h"
#include "session/session_assistant.h"
#include "ui/composite_format.h"
#include "ui/dina_label.h"
#include "ui/masks.h"

namespace cf {
namespace {

// A format that has no effect, such as 00 on a text, must leave the error empty too.
TEST(CompositeFormatTest, FormatsThePagesUse) {
    struct Case {
        const char* pattern;
        std::vector<FormatValue> values;
        const char* expected;
    };
    // D2 is a minimum width: 7 becomes 07 while 123 keeps its three digits. 2.25 is exact in
    // binary, so N1 meets a true tie and has to round it up to 2.3. A positive width pads on the
    // left and a negative one on the right, counted in characters, not bytes: 关卡 is two
    // characters, so -4 adds two spaces.
    const Case cases[] = {
        {"{0:00}:{1:00}", {5LL, 7LL}, "05:07"},
        {"{0:D2}", {7LL}, "07"},
        {"{0:D2}", {123LL}, "123"},
        {"{0:N0}", {1234567LL}, "1,234,567"},
        {"{0:N0}", {-1234LL}, "-1,234"},
        {"{0:N1}", {2.25}, "2.3"},
        {"{0:F2}", {3LL}, "3.00"},
        {"{0:0.0}", {2LL}, "2.0"},
        {"{0:#,##0}", {12345LL}, "12,345"},
        {"[{0,5}]", {42LL}, "[   42]"},
        {"[{0,-4}]", {"关卡"}, "[关卡  ]"},
        {"{0:00}", {std::string("5")}, "5"},  // a format does not apply to a text
        {"{{{0}}}", {1LL}, "{1}"},
        {"得分 {0} / {1}", {1.5, std::string("x")}, "得分 1.5 / x"},
    };
    for (const Case& c : cases) {
        FormatResult r = FormatComposite(c.pattern, c.values);
        EXPECT_EQ(r.text, c.expected) << c.pattern;
        EXPECT_EQ(r.error, "") << c.pattern;
    }
}

TEST(CompositeFormatTest, BadTemplatesAreReportedAndShowEmptyPlaceholders) {
    // Placeholder 1 has no value here. The text still comes out with that place empty, and the
    // error names the placeholder.
    FormatResult r = FormatComposite("第{0}关 {1}", {3LL});
    EXPECT_EQ(r.text, "第3关 ");
    EXPECT_NE(r.error.find("{1}"), std::string::npos) << r.error;
    // None of these asks for an index above 0, so it is the syntax that is rejected, not a missing
    // value.
    for (const char* bad : {"{0", "a } b", "{x}", "{0:Q7}", "{0,}"})
        EXPECT_NE(CheckComposite(bad, 1), "") << bad;
    EXPECT_EQ(CheckComposite("{0:N0} {0}", 1), "");
}

class BoundLabelsTest : public test::ProgressTest {
  protected:
    BoundLabelsTest() {
        level = std::make_shared<LevelProfile>();
        level->level = 4;
        // The labels take CurrentLevel from this shared slot, so it is filled before a label is
        // made.
        LevelProfile::main() = level;
        session = &world().CreateObject("Session").AddComponent<SessionAssistant>();
    }
    // Builds the label on an inactive object and wakes it last: a label without a delay reads its
    // values when it is enabled, so text, keys and delay must be set by then. Returns the
    // renderer, where the tests read the result.
    TextRenderer& Label(const std::string& text, std::vector<std::string> keys, float delay = 0) {
        SceneObject& o = world().CreateObject("Label");
        auto& t = o.AddComponent<TextRenderer>();
        o.SetActive(false);
        auto& l = o.AddComponent<DinaLabel>();
        l.text = text;
        l.keys = std::move(keys);
        l.updateDelay = delay;
        o.SetActive(true);
        return t;
    }
    std::shared_ptr<LevelProfile> level;
    SessionAssistant* session = nullptr;
};

TEST_F(BoundLabelsTest, KeyTableValues) {
    // The counts come out joined with commas, and the -1 shows as 0.
    session->countOfEachTargetCount = {3, -1, 0, 0, 0, 0};
    session->score = 12345;
    EXPECT_EQ(Label("{0}", {"ColorCollections"}).text(), "3,0,0,0,0,0");
    EXPECT_EQ(Label("第{0}关 {1:N0}", {"CurrentLevel", "CurrentScore"}).text(), "第4关 12,345");
    EXPECT_EQ(Label("[{0}]", {"NoSuchKey"}).text(), "[]");

    Build(false);
    UserProfile p;
    p.next_live_time.ticks = calendar().LocalNow() + 90 * kTicksPerSecond;
    SeedProfile(p);
    Frames(1);
    TextRenderer& timer = Label("{0}", {"NextLiveTimer"}, 0.5f);
    EXPECT_EQ(timer.text(), "01:30");
    calendar().Advance(95 * kTicksPerSecond);
    // Longer than the label's 0.5 second delay, so it has read the calendar again. The time left
    // is 90 - 95 = -5 seconds, which is held at zero.
    Seconds(0.6f);
    EXPECT_EQ(timer.text(), "00:00");  // the due time 5 seconds past
}

TEST_F(BoundLabelsTest, APlaceholderWithoutAKeyShowsEmptyAndLogsOnce) {
    TextRenderer& t = Label("{0} {1}", {"CurrentLevel"}, 0.1f);
    // Time for several updates at a delay of 0.1 seconds. They all meet the same missing key, yet
    // the count below must stay at one, or a label would flood the log.
    Seconds(0.5f);
    EXPECT_EQ(t.text(), "4 ");
    int errors = 0;
    for (const LogLine& l : world().log().lines())
        errors += l.level == LogLevel::Error && l.text.find("{1}") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(BoundLabelsTest, LabelsWithoutADelayChangeOnlyWhenEnabled) {
    TextRenderer& moves = Label("{0}", {"CurrentMoves"});
    session->movesCount = 9;
    Frames(3);
    EXPECT_EQ(moves.text(), "0");
    // Switching the object off and on enables the label again, which makes it read the moves
    // without waiting for a frame.
    moves.gameObject().SetActive(false);
    moves.gameObject().SetActive(true);
    EXPECT_EQ(moves.text(), "9");
}

TEST(TargetDescriptionTest, SentencesAsTheyStand) {
    LevelProfile l;
    l.target = FieldTarget::None;
    l.firstStarScore = 400;
    l.limitation = Limitation::Moves;
    l.moveCount = 20;
    EXPECT_EQ(TargetDescriptionDisplay::Describe(&l), "你需要赢得 400分. 你只有20步去完成它");
    l.target = FieldTarget::Jelly;
    l.limitation = Limitation::Time;
    // The limit part writes 90 seconds as minutes and seconds, 01:30.
    l.duration = 90;
    EXPECT_EQ(TargetDescriptionDisplay::Describe(&l),
              "你需要消除所有果冻在这一关中 你只有01:30秒去完成它");
    l.target = FieldTarget::SugarDrop;
    // The goal part is 33 characters long, so the cut leaves the limit part out of the comparison.
    EXPECT_EQ(TargetDescriptionDisplay::Describe(&l).substr(0, 33),
              "You need to drop all arcon chips.");
    EXPECT_EQ(TargetDescriptionDisplay::Describe(nullptr), "");
}

class MasksTest : public test::ProgressTest {
  protected:
    SceneObject& Masked(const char* name) {
        SceneObject& o = world().CreateObject(name);
        world().CreateObject("A", &o);
        world().CreateObject("B", &o);
        return o;
    }
    // Shows and Hides are not opposites: with one child on and the other off both are false, so a
    // mask that reaches a single child fails either check.
    static bool Shows(const SceneObject& o) {
        return o.child(0)->activeSelf() && o.child(1)->activeSelf();
    }
    static bool Hides(const SceneObject& o) {
        return !o.child(0)->activeSelf() && !o.child(1)->activeSelf();
    }
};

TEST_F(MasksTest, ItemMaskFollowsTheCountThroughRefreshAll) {
    Build();
    UserProfile p;
    p["seed"] = 0;
    SeedProfile(p);
    SceneObject& o = Masked("NoSeeds");
    auto& mask = o.AddComponent<ItemMask>();
    mask.itemID = "seed";
    // Shows the children while the count is at most 0: the seeded 0 passes, the 5 set below does
    // not.
    mask.mustBe = ItemMask::ComparisonOperator::EqualLess;
    mask.value = 0;
    Frames(2);
    EXPECT_TRUE(Shows(o));
    EXPECT_TRUE(o.activeSelf());
    profile()["seed"] = 5;
    ItemCounter::RefreshAll();
    EXPECT_TRUE(Hides(o));
    EXPECT_TRUE(o.activeSelf());  // the mask itself stays

    using Op = ItemMask::ComparisonOperator;
    // The count comes first and the limit last. Comparing 3 with 3 separates strict operators from
    // inclusive ones, and a value that matches no operator gives false.
    EXPECT_TRUE(ItemMask::Compare(2, Op::Less, 3));
    EXPECT_FALSE(ItemMask::Compare(3, Op::Less, 3));
    EXPECT_TRUE(ItemMask::Compare(4, Op::Greater, 3));
    EXPECT_TRUE(ItemMask::Compare(3, Op::Equal, 3));
    EXPECT_TRUE(ItemMask::Compare(3, Op::EqualGreater, 3));
    EXPECT_FALSE(ItemMask::Compare(3, static_cast<Op>(9), 3));
}

TEST_F(MasksTest, GoalLimitAndOrientationMasks) {
    auto level = std::make_shared<LevelProfile>();
    level->target = FieldTarget::Jelly;
    level->limitation = Limitation::Time;
    LevelProfile::main() = level;

    SceneObject& jelly = Masked("Jelly");
    // Kept inactive until visibleMask is filled, so that the mask does not wake with an unfinished
    // list. The level it is compared with is already in place.
    jelly.SetActive(false);
    jelly.AddComponent<ModeMask>().visibleMask = {FieldTarget::Jelly, FieldTarget::Block};
    SceneObject& moves = Masked("Moves");
    moves.SetActive(false);
    moves.AddComponent<LimitationMask>().visibleMask = {Limitation::Moves};
    jelly.SetActive(true);
    moves.SetActive(true);
    EXPECT_TRUE(Shows(jelly));
    EXPECT_TRUE(Hides(moves));

    world().CreateObject("UI").AddComponent<UIAssistant>();
    SceneObject& portrait = Masked("Portrait");
    portrait.AddComponent<ScreenOrientationMask>();
    world().screen().width = world().screen().height = 700;  // square counts as portrait
    Frames(1);
    EXPECT_TRUE(Shows(portrait));
    // One pixel more than the height of 700 is enough to count as landscape.
    world().screen().width = 701;
    Frames(1);  // the page manager announces the resize
    EXPECT_TRUE(Hides(portrait));
}

}  // namespace
}  // namespace cf
