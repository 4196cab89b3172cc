/*
 * Checks the profile as a plain value in memory, with no world and no store. Item counts are read
 * and written through the index operator, which must not add entries on reading and must keep
 * counts in range. The remaining tests cover best scores, the test for an empty profile, the
 * choice between two saves and the text form.
 */
#include "progress/user_profile.h"

#include <gtest/gtest.h>

#include <climits>

#include "progress/user_profile_utils.h"

namespace cf {
namespace {

TEST(UserProfile, ReadingAnAbsentItemGivesZeroAndDoesNotAddIt) {
    UserProfile p;
    EXPECT_EQ(p["spoon"], 0);
    EXPECT_TRUE(p.inventory.empty());
    p["spoon"] = 2;
    p["spoon"] += 3;
    --p["spoon"];
    // 2 + 3 - 1 = 4, read from the map itself to show that each operator wrote through to the
    // entry.
    EXPECT_EQ(p.inventory.at("spoon"), 4);
    const UserProfile& view = p;
    EXPECT_EQ(view["spoon"], 4);
    p["seed"] = p["spoon"];  // a count, not a second name for the same entry
    p["spoon"] = 0;
    EXPECT_EQ(p["seed"], 4);
}

TEST(UserProfile, ACountStaysWithinZeroAndTheLargestInt) {
    UserProfile p;
    p["move"] -= 1;
    EXPECT_EQ(p["move"], 0);
    p["move"] = -5;
    EXPECT_EQ(p["move"], 0);
    p["seed"] = INT_MAX;
    // A plain int addition would overflow here, so the sum has to be limited before it is stored.
    p["seed"] += 5;
    EXPECT_EQ(p["seed"], INT_MAX);
}

TEST(UserProfile, ScoresKeepTheBest) {
    UserProfile p;
    EXPECT_EQ(p.GetScore(5), 0);
    p.SetScore(5, 1200);
    p.SetScore(5, 800);
    EXPECT_EQ(p.GetScore(5), 1200);
    p.SetScore(5, 1300);
    EXPECT_EQ(p.GetScore(5), 1300);
    EXPECT_EQ(p.GetScore(6), 0);
    // Asking for level 6 must not leave an entry behind.
    EXPECT_EQ(p.score.size(), 1u);
}

TEST(UserProfile, IsEmpty) {
    struct Case {
        int level;
        std::map<std::string, int> items;
        bool empty;
    };
    // A profile stops being empty with a level above 1 or a count above zero. The items go
    // straight into the map, so the -1 gets past the limits of the index operator.
    const Case cases[] = {
        {1, {}, true},
        {1, {{"seed", 0}}, true},
        {0, {{"live", -1}}, true},
        {2, {}, false},
        {1, {{"seed", 0}, {"live", 1}}, false},
    };
    for (const Case& c : cases) {
        UserProfile p;
        p.current_level = c.level;
        p.inventory = c.items;
        EXPECT_EQ(p.IsEmpty(), c.empty)
            << "level " << c.level << ", " << c.items.size() << " items";
    }
}

TEST(UserProfile, GetLastVersionTakesTheLaterSaveAndTheFirstOnATie) {
    UserProfile a, b;
    a.lastSave = DateTime::Utc(100);
    b.lastSave = DateTime::Local(100);  // same ticks: kinds do not count
    // Comparing addresses shows that the result is one of the two arguments, not a copy. On equal
    // ticks it is the first argument, whichever profile that is.
    EXPECT_EQ(&UserProfileUtils::GetLastVersion(a, b), &a);
    EXPECT_EQ(&UserProfileUtils::GetLastVersion(b, a), &b);
    b.lastSave.ticks = 101;
    EXPECT_EQ(&UserProfileUtils::GetLastVersion(a, b), &b);
    EXPECT_EQ(&UserProfileUtils::GetLastVersion(b, a), &b);
}

TEST(UserProfile, ToStringNamesEveryField) {
    UserProfile p;
    p.name = "Ann";
    p.current_level = 7;
    p.SetScore(1, 10);
    p.SetScore(2, 20);
    // One day of 86,400 seconds plus 3,723 seconds (1 hour, 2 minutes, 3 seconds) gives 1970-01-02
    // 01:02:03.
    p.lastSave =
        DateTime::Utc(kUnixEpochTicks + 86'400LL * kTicksPerSecond + 3'723 * kTicksPerSecond);
    // Exactly midnight, which is printed as a date without a time.
    p.next_live_time = DateTime::Local(kUnixEpochTicks);
    EXPECT_EQ(p.ToString(),
              "Name: Ann, Current level: 7, Score count: 2, Last save: 1970-01-02 01:02:03, "
              "Next live time: 1970-01-01");
}

}  // namespace
}  // namespace cf
