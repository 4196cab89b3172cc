/*
 * Checks how a profile is turned into store keys and read back. Writing stamps the save time,
 * packs the inventory and the scores into text and both times into numbers, then saves the store;
 * reading reverses this. Damaged values must cost as little as possible: a bad time falls back to
 * its default, a bad entry is dropped alone, and each loss becomes an error line in the world log.
 * The tests share the world's store, log and calendar, so loops over cases clear what the previous
 * case left.
 */
#include "progress/user_profile_utils.h"

#include <gtest/gtest.h>

#include <system_error>

#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

constexpr Ticks kHour = 60 * kTicksPerMinute;

class ProfileStoreTest : public WorldTest {
  protected:
    PrefStore& store() { return world().prefs(); }
    // Counts the error lines since the log was last cleared. Tests compare the exact number, so an
    // unexpected extra report fails them too.
    int Errors() {
        int n = 0;
        for (const LogLine& l : world().log().lines())
            n += l.level == LogLevel::Error ? 1 : 0;
        return n;
    }
};

TEST_F(ProfileStoreTest, AnEmptyStoreGivesANewProfile) {
    UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.current_level, 1);
    EXPECT_TRUE(p.inventory.empty());
    EXPECT_TRUE(p.score.empty());
    EXPECT_EQ(p.lastSave.ticks, 0);
    EXPECT_EQ(p.next_live_time.ticks, 0);
    // Reading an empty store must not mark the first pass as done.
    EXPECT_EQ(store().GetInt(ProfileKeys::kFirstPass, 0), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ProfileStoreTest, CurrentLevelReadsAsAtLeastOne) {
    struct Case {
        const char* what;
        std::function<void(PrefStore&)> store;
        int level;
    };
    // Values below 1 are raised to 1. A text under this key is not converted: "7" reads as 1, not
    // as 7.
    const Case cases[] = {
        {"missing", [](PrefStore&) {}, 1},
        {"0", [](PrefStore& s) { s.SetInt(ProfileKeys::kCurrentLevel, 0); }, 1},
        {"7", [](PrefStore& s) { s.SetInt(ProfileKeys::kCurrentLevel, 7); }, 7},
        {"negative", [](PrefStore& s) { s.SetInt(ProfileKeys::kCurrentLevel, -3); }, 1},
        {"a text", [](PrefStore& s) { s.SetString(ProfileKeys::kCurrentLevel, "7"); }, 1},
    };
    for (const Case& c : cases) {
        // Without this, the level stored by one case would still be there for the next.
        store().DeleteAll();
        c.store(store());
        EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().current_level, c.level) << c.what;
    }
}

TEST_F(ProfileStoreTest, EveryKeyRoundTrips) {
    // With local time 8 hours away from UTC, mixing up the two kinds of time would show in the
    // ticks.
    calendar().SetOffset(8 * kHour);
    UserProfile p;
    p.name = "小明";
    p.current_level = 12;
    p.next_live_time = DateTime::Local(calendar().LocalNow() + 25 * kTicksPerMinute);
    p["live"] = 3;
    p["seed"] = 120;
    p.SetScore(2, 2200);
    // Set after level 2 on purpose: the saved text is ordered by level, not by the order of the
    // calls.
    p.SetScore(1, 1500);
    p.img = "never saved";
    ASSERT_TRUE(UserProfileUtils::WriteProfileOnDevice(p));

    // Writing changes the caller's profile too: its lastSave becomes the moment of the save, in
    // UTC.
    EXPECT_EQ(p.lastSave, DateTime::Utc(calendar().UtcNow()));
    EXPECT_EQ(store().GetString(ProfileKeys::kName), "小明");
    EXPECT_EQ(store().GetInt(ProfileKeys::kCurrentLevel), 12);
    EXPECT_EQ(store().GetString(ProfileKeys::kInventory), "live:3;seed:120");
    EXPECT_EQ(store().GetString(ProfileKeys::kScore), "1:1500;2:2200");
    EXPECT_EQ(prefs().saves, 1);

    UserProfile r = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(r.name, p.name);
    EXPECT_EQ(r.current_level, 12);
    EXPECT_EQ(r.lastSave.ticks, p.lastSave.ticks);
    EXPECT_EQ(r.lastSave.kind, DateTimeKind::Utc);
    EXPECT_EQ(r.next_live_time.ticks, p.next_live_time.ticks);
    EXPECT_EQ(r.next_live_time.kind, DateTimeKind::Local);
    EXPECT_EQ(r.inventory, p.inventory);
    EXPECT_EQ(r.score, p.score);
    EXPECT_EQ(r.img, "");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ProfileStoreTest, AnEmptyInventoryIsTheEmptyText) {
    UserProfile p;
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_TRUE(store().HasKey(ProfileKeys::kInventory));
    // The fallback "x" would come back if the key were absent, so this tells an empty text from a
    // missing one.
    EXPECT_EQ(store().GetString(ProfileKeys::kInventory, "x"), "");
    EXPECT_EQ(store().GetString(ProfileKeys::kScore, "x"), "");
    // A time that was never set has zero ticks and no kind bits, so it packs to 0.
    EXPECT_EQ(store().GetString(ProfileKeys::kNextLiveTime), "0");
    EXPECT_TRUE(UserProfileUtils::ReadProfileFromDevice().inventory.empty());
}

TEST_F(ProfileStoreTest, PackedDateTimes) {
    // The calendar stands at 639355968000000000 ticks UTC.
    const Ticks utc = calendar().UtcNow();
    // The packed numbers below are worked out from this moment. If the calendar of the test world
    // changes, the test stops here and not at a puzzling text.
    ASSERT_EQ(utc, 639'355'968'000'000'000);
    calendar().SetOffset(8 * kHour);

    UserProfile p;
    p.next_live_time = DateTime::Local(utc + 8 * kHour);  // the local clock reads 8 hours ahead
    UserProfileUtils::WriteProfileOnDevice(p);
    // UTC: the ticks with the kind bits 01.
    EXPECT_EQ(store().GetString(ProfileKeys::kLastSave), "5251041986427387904");
    // Local: the ticks of the same moment in UTC with the kind bits 10, negative as a number.
    EXPECT_EQ(store().GetString(ProfileKeys::kNextLiveTime), "-8584016068854775808");

    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().next_live_time.ticks, utc + 8 * kHour);
    // Read where the clock is 2 hours ahead of UTC: the same moment, in that local time.
    calendar().SetOffset(2 * kHour);
    UserProfile moved = UserProfileUtils::ReadProfileFromDevice();
    // Written as utc + 8 hours and read as utc + 2 hours: the clock reading differs by 6 hours,
    // the moment does not.
    EXPECT_EQ(moved.next_live_time.ticks, utc + 2 * kHour);
    EXPECT_EQ(moved.lastSave.ticks, utc);
}

TEST_F(ProfileStoreTest, ADateTimeThatCannotBeReadKeepsTheDefault) {
    // The last two are whole numbers and still refused: one is 2^63, just too large for a signed
    // 64-bit number, and the other is one tick past the end of the year 9999.
    const char* texts[] = {"abc", "1.5", "12x", "9223372036854775808", "3155378976000000000"};
    for (const char* text : texts) {
        store().DeleteAll();
        world().log().Clear();
        store().SetString(ProfileKeys::kLastSave, text);
        store().SetString(ProfileKeys::kNextLiveTime, text);
        store().SetInt(ProfileKeys::kCurrentLevel, 4);
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.lastSave.ticks, 0) << text;
        EXPECT_EQ(p.next_live_time.ticks, 0) << text;
        EXPECT_EQ(p.current_level, 4) << text;
        // One error for each of the two keys; the level stored beside them is still read.
        EXPECT_EQ(Errors(), 2) << text;
        EXPECT_TRUE(world().log().Contains(ProfileKeys::kNextLiveTime, LogLevel::Error));
    }
}

// A damaged entry costs that entry only; the rest of the inventory survives, and the loss is
// reported.
TEST_F(ProfileStoreTest, MalformedInventoryEntriesAreDroppedOneByOne) {
    struct Case {
        const char* text;
        std::map<std::string, int> items;
        int dropped;
    };
    // The last number counts reports, not just lost entries: spoon:-1 is kept as 0 and still
    // reported. An empty piece between or after semicolons counts as a damaged entry. Spaces
    // around a number and a plus sign are accepted, a third field as in live:3:9 is ignored
    // without a report, and of two entries for one item the later wins.
    const Case cases[] = {
        {"live:3;seed:120", {{"live", 3}, {"seed", 120}}, 0},
        {"live:3;;seed:120", {{"live", 3}, {"seed", 120}}, 1},
        {"live:3;seed:120;", {{"live", 3}, {"seed", 120}}, 1},
        {"live:3;seed", {{"live", 3}}, 1},
        {"live:x;seed:120", {{"seed", 120}}, 1},
        {"live:3;seed:99999999999", {{"live", 3}}, 1},
        {"live:3;seed:", {{"live", 3}}, 1},
        {"live: 3 ;seed:+5;spoon:-1", {{"live", 3}, {"seed", 5}, {"spoon", 0}}, 1},
        {"move:-2147483648", {{"move", 0}}, 1},  // clamped, so that taking one cannot wrap
        {"live:3:9", {{"live", 3}}, 0},
        {"live:3;live:4", {{"live", 4}}, 0},
        {"garbage", {}, 1},
        {":3;live:2;:0", {{"live", 2}}, 2},
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        world().log().Clear();
        store().SetString(ProfileKeys::kInventory, c.text);
        store().SetString(ProfileKeys::kName, "kept");
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.inventory, c.items) << c.text;
        EXPECT_EQ(p.name, "kept");
        EXPECT_EQ(Errors(), c.dropped) << c.text;
    }
}

TEST_F(ProfileStoreTest, MalformedScoreEntriesAreDroppedOneByOne) {
    // The three damaged entries are x:5 and 1.5:3, whose levels are not whole numbers, and 3:,
    // which has no score. Levels 1, 2 and 4 remain.
    store().SetString(ProfileKeys::kScore, "1:1500;x:5;2:2200;1.5:3;3:;4:40");
    UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.score, (std::map<int, int>{{1, 1500}, {2, 2200}, {4, 40}}));
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(world().log().Contains("'x:5'", LogLevel::Error));
}

TEST_F(ProfileStoreTest, AnItemIdThatCannotBeWrittenIsLeftOutAndReported) {
    UserProfile p;
    p["live"] = 2;
    // Written as it stands, this id would split at the semicolon on reading, into bad and id:5.
    p["bad;id"] = 5;
    p[""] = 3;
    UserProfileUtils::WriteProfileOnDevice(p);
    EXPECT_EQ(store().GetString(ProfileKeys::kInventory), "live:2");
    EXPECT_TRUE(world().log().Contains("bad;id", LogLevel::Error));
    EXPECT_TRUE(world().log().Contains("'' is empty", LogLevel::Error));
}

// A store that takes values in memory as usual but throws at the moment of saving, as a full disk
// would make it do.
class FailingStore final : public PrefStore {
  public:
    void Save() override {
        throw std::system_error(std::make_error_code(std::errc::no_space_on_device), "save");
    }
};

TEST_F(ProfileStoreTest, AFailedSaveIsReportedAndTheGameGoesOn) {
    // The world takes ownership of the failing store. The write must catch the exception, log it
    // and return false, so that callers need no handler of their own.
    world().SetPrefs(std::make_unique<FailingStore>());
    UserProfile p;
    EXPECT_FALSE(UserProfileUtils::WriteProfileOnDevice(p));
    EXPECT_TRUE(world().log().Contains("could not save the profile", LogLevel::Error));
}

}  // namespace
}  // namespace cf
