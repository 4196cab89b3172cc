// The social toolbox: picture paths that no id can bend, fair and safe friend picks, drawing
// for one frame, log lines.

#include "services/facebook_utils.h"

#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "support/test_world.h"

namespace cf {
namespace {

TEST(FacebookUtils, APicturePathNamesTheSizesAndTypeGivenAndEndsWithNoRedirect) {
    struct Case {
        std::string id;
        std::optional<int> width, height;
        std::optional<std::string> type;
        std::string path;
    };
    // An empty optional leaves its parameter out of the query, while a width of 0 counts as given
    // and still prints width=0. The comparison is exact, so the order of width, height, type and
    // redirect matters as well.
    const Case cases[] = {
        {"1234", 50, {}, {}, "/1234/picture?g&width=50&redirect=false"},
        {"1234", {}, {}, {}, "/1234/picture?g&redirect=false"},
        {"1234", 0, 200, "large", "/1234/picture?g&width=0&height=200&type=large&redirect=false"},
        // Ids and types are percent-encoded: neither leaves the path nor adds to the query.
        {"12/../me", {}, {}, {}, "/12%2F..%2Fme/picture?g&redirect=false"},
        {"1?x=2", 50, {}, {}, "/1%3Fx%3D2/picture?g&width=50&redirect=false"},
        {"1#frag",
         {},
         {},
         "small&redirect=true",
         "/1%23frag/picture?g&type=small%26redirect%3Dtrue&redirect=false"},
        {"a b%", {}, {}, "\xE5\xA4\xA7", "/a%20b%25/picture?g&type=%E5%A4%A7&redirect=false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookUtils::GetPictureURL(c.id, c.width, c.height, c.type), c.path) << c.id;
}

TEST(FacebookUtils, ANegativeSizeIsRefused) {
    // Only the width is given here; the next call pairs a valid width of 10 with a negative
    // height, so the height has to be checked in its own right.
    EXPECT_THROW(FacebookUtils::GetPictureURL("1", -1), GameError);
    EXPECT_THROW(FacebookUtils::GetPictureURL("1", 10, -5), GameError);
}

// Builds a record in the shape RandomFriend reads, with the url nested under picture and data.
// Each value is derived from the id, "F2" for "2", so a pick that mixed the fields of two friends
// would show.
nlohmann::json Friend(const std::string& id) {
    return {{"id", id},
            {"first_name", "F" + id},
            {"picture", {{"data", {{"url", "https://example.com/" + id + ".jpg"}}}}}};
}

class FacebookWorldTest : public test::WorldTest {
  protected:
    // Counts lines of level Error alone, so a test can demand exactly one and notice a failure
    // that is logged twice.
    size_t ErrorLines() {
        size_t n = 0;
        for (const LogLine& line : world().log().lines())
            n += line.level == LogLevel::Error ? 1 : 0;
        return n;
    }
};

TEST_F(FacebookWorldTest, AFriendIsPickedUniformlyAndCopiedOut) {
    const nlohmann::json friends = {Friend("1"), Friend("2"), Friend("3"), Friend("4")};
    // Fixed seeds make the draws repeatable, so the spread check below gives the same verdict on
    // each run.
    for (uint64_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        Random random(seed);
        std::map<std::string, int> picks;
        constexpr int kPicks = 4000;
        for (int i = 0; i < kPicks; ++i) {
            const auto pick = FacebookUtils::RandomFriend(friends, random);
            // The three entries are id, first_name and image_url: the nested picture url comes out
            // flattened under a name of its own.
            ASSERT_EQ(pick.size(), 3u);
            ++picks[pick.at("id")];
            EXPECT_EQ(pick.at("first_name"), "F" + pick.at("id"));
            EXPECT_EQ(pick.at("image_url"), "https://example.com/" + pick.at("id") + ".jpg");
        }
        // Needed before the loop, which sees only ids that were picked: a friend never drawn would
        // have no entry and would go unnoticed there.
        ASSERT_EQ(picks.size(), 4u);
        // 4000 picks over 4 friends give 1000 each, and 12 percent of that allows 880 to 1120. The
        // standard deviation is about 27, so an even pick stays well inside.
        for (const auto& [id, n] : picks)
            EXPECT_NEAR(n, kPicks / 4, kPicks / 4 * 0.12) << id;
    }
    EXPECT_FALSE(world().log().Contains("RandomFriend", LogLevel::Error));
}

TEST_F(FacebookWorldTest, AnEmptyOrBrokenListGivesNothingAndOneErrorLine) {
    nlohmann::json noPicture = Friend("1");
    noPicture.erase("picture");
    nlohmann::json numberUrl = Friend("1");
    numberUrl["picture"]["data"]["url"] = 5;
    nlohmann::json noName = Friend("1");
    noName.erase("first_name");
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"empty", nlohmann::json::array()},
        {"not a list", Friend("1")},
        {"no id", nlohmann::json::array({{{"first_name", "A"}}})},
        {"no first_name", nlohmann::json::array({noName})},
        {"no picture", nlohmann::json::array({noPicture})},
        {"url not a text", nlohmann::json::array({numberUrl})},
        {"not a record", nlohmann::json::array({"1234"})},
    };
    for (const auto& [name, friends] : cases) {
        SCOPED_TRACE(name);
        // Emptied for each case, so that the count of one belongs to this list and not to an
        // earlier one.
        world().log().Clear();
        // The result is empty even where part of the record is good: the case without a picture
        // still has an id and a first_name, and neither is handed out.
        EXPECT_TRUE(FacebookUtils::RandomFriend(friends).empty());
        EXPECT_EQ(ErrorLines(), 1u);
    }
}

TEST_F(FacebookWorldTest, DrawingLastsTheFrameItWasMadeIn) {
    world().screen().width = 400;
    world().screen().height = 300;
    SpriteLook look;
    look.size = {20, 10};
    Frames(1);
    // Drawn by the frame's code; the frame's picture is taken after it.
    FacebookUtils::DrawActualSizeTexture(10, 20, look, 2);
    FacebookUtils::DrawSimpleText(5, 50, GuiTextStyle{30}, "你好");
    const DrawList list = BuildScreenDrawList(world());
    ASSERT_EQ(list.items.size(), 2u);
    // The two items are told apart by kind, so the test does not depend on their order in the
    // list.
    const DrawItem& sprite = list.items[0].kind == DrawKind::Sprite ? list.items[0] : list.items[1];
    const DrawItem& text = list.items[0].kind == DrawKind::Text ? list.items[0] : list.items[1];
    // Size times scale is compared, 20 by 10 at scale 2 giving 40 by 20, so it does not matter how
    // the factor is split between the two fields.
    EXPECT_EQ(sprite.size.x * sprite.scale.x, 40);
    EXPECT_EQ(sprite.size.y * sprite.scale.y, 20);
    // Its centre, y up from the bottom.
    EXPECT_EQ(sprite.position.x, 30);
    // The 10, 20 passed in is the top left corner with y counted down. Adding half of 40 by 20
    // puts the centre at 30, 30 from the top left, which is 270 from the bottom of a screen 300
    // high.
    EXPECT_EQ(sprite.position.y, 300 - 30);
    EXPECT_EQ(text.text, "你好");
    EXPECT_EQ(text.position.x, 5);
    // The 65 is the 50 passed in plus half of the style's 30, so the text is placed by its
    // vertical middle, here 235 up from the bottom.
    EXPECT_EQ(text.position.y, 300 - 65);
    EXPECT_EQ(text.align, TextAlign::Left);
    // Nothing is drawn during this frame, so what the frame before drew must be gone from the
    // list.
    Frames(1);
    EXPECT_TRUE(BuildScreenDrawList(world()).items.empty());
}

TEST_F(FacebookWorldTest, LogLinesGoToTheGameLogAndNotToAWebPage) {
    FacebookUtils::Log("hello");
    FacebookUtils::LogError("oops");
    FacebookUtils::JavascriptLog("console");
    EXPECT_TRUE(world().log().Contains("hello", LogLevel::Info));
    EXPECT_TRUE(world().log().Contains("oops", LogLevel::Error));
    EXPECT_TRUE(world().log().Contains("no web page to log to: console", LogLevel::Debug));
}

}  // namespace
}  // namespace cf
