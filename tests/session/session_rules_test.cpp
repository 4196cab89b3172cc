/*
 * Checks how a rules file is read and validated, and how its contents reach the session. The
 * fixture turns JSON text into a temporary file, runs ReadRulesFile on it and hands back the
 * DataError message, while other tests use the shipped rules.json or fill the world's SessionRules
 * by hand. The session component takes its combinations when it is added, so the rules have to be
 * in place before AddComponent.
 */
#include "session/session_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "support/test_world.h"

namespace cf {
namespace {

class RulesTest : public test::WorldTest {
  protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Repeated calls in one test overwrite the same file and list it several times; removing it
    // again later does no harm, because remove returns false for a missing file.
    std::string Write(const std::string& text) {
        std::string path = testing::TempDir() + "chipfall-rules-" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        std::ofstream(path) << text;
        files.push_back(path);
        return path;
    }
    ~RulesTest() override {
        for (auto& f : files)
            std::filesystem::remove(f);
    }
    // An empty result means the text was accepted. Exceptions other than DataError pass through
    // and fail the test.
    std::string ErrorOf(const std::string& text) {
        try {
            ReadRulesFile(Write(text));
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    std::vector<std::string> files;
};

TEST_F(RulesTest, TheGameRulesLoadIntoTheSessionSortedByPriority) {
    LoadRules(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/rules.json");
    auto& s = world().CreateObject("Session").AddComponent<SessionAssistant>();
    EXPECT_TRUE(s.squareCombination);
    ASSERT_EQ(s.powerups.size(), 8u);
    EXPECT_EQ(s.FindPowerup("RainbowHeart")->levelEditorID, 7);
    EXPECT_FALSE(s.FindPowerup("RainbowHeart")->color);
    ASSERT_EQ(s.combinations.size(), 9u);
    EXPECT_EQ(s.combinations.front().powerup, "Ladybird");
    EXPECT_TRUE(s.combinations.front().square);
    for (size_t i = 1; i < s.combinations.size(); ++i)
        EXPECT_LE(s.combinations[i - 1].priority, s.combinations[i].priority);
    EXPECT_EQ(Mix::FindMix("SimpleChip", "UltraColorBomb")->function, "UltraColorMix");
    EXPECT_EQ(Mix::FindMix("VLineBomb", "HLineBomb")->function, "LineMix");
}

TEST_F(RulesTest, PrioritiesSortStably) {
    auto& rules = world().Get<SessionRules>();
    rules.loaded = true;
    auto rule = [](int priority, const char* powerup) {
        Combinations c;
        c.priority = priority;
        c.powerup = powerup;
        return c;
    };
    // D (0) and B (1) come first, then A and C, which share priority 5 and must keep their listed
    // order: "DBAC". A sort that is not stable could give "DBCA".
    rules.combinations = {rule(5, "A"), rule(1, "B"), rule(5, "C"), rule(0, "D")};
    auto& s = world().CreateObject("Session").AddComponent<SessionAssistant>();
    std::string order;
    for (auto& c : s.combinations)
        order += c.powerup;
    EXPECT_EQ(order, "DBAC");
}

TEST_F(RulesTest, BadEntriesAreNamed) {
    // A valid entry, so that each case using it fails only for the fault it adds.
    const std::string bomb =
        R"({"name": "SimpleBomb", "contentName": "SimpleBomb", "levelEditorID": 1})";
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {R"({"powerups": [)" + bomb + R"(], "combinations": [{"powerup": "Rocket"}]})",
         "combinations[0]: unknown powerup 'Rocket'"},
        {R"({"powerups": [)" + bomb +
             R"(], "mixes": [{"pair": ["SimpleBomb", "Rocket"], "function": "SimpleMix"}]})",
         "mixes[0]: unknown powerup 'Rocket'"},
        {R"({"powerups": [)" + bomb +
             R"(], "mixes": [{"pair": ["SimpleBomb", "SimpleBomb"], "function": "Boom"}]})",
         "mixes[0]: unknown mix routine 'Boom'"},
        {R"({"powerups": [)" + bomb + "," + bomb + "]}", "powerup 'SimpleBomb': listed twice"},
        {R"({"powerups": [{"name": "X", "contentName": "X"}]})",
         "levelEditorID\" must be 1 or more"},
        {R"({"squareCombination": 1})", "squareCombination': expected true or false"},
        {R"({"rules": []})", "unknown field 'rules'"},
    };
    for (auto& c : cases) {
        std::string err = ErrorOf(c.text);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << "\n -> " << err;
        EXPECT_NE(err.find("chipfall-rules-"), std::string::npos) << err;  // names the file
    }
}

TEST_F(RulesTest, LevelPowerupCodesMustNameACatalogueEntry) {
    SessionRules rules = ReadRulesFile(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/rules.json");
    auto level = std::make_shared<LevelProfile>();
    level->level = 3;
    level->source = "levels/003.json";
    level->SetPowerup(2, 1, 8);  // a ladybird
    // Row 0 here is "row 1" in the expected message: the report counts rows from one but leaves x
    // counted from zero.
    level->SetPowerup(4, 0, 9);
    Level::Register(level);
    DataReport report;
    CheckRulesAgainstData(rules, report);
    bool templates = false;
    for (auto& e : report.errors)
        templates |= e.find("no content template") != std::string::npos;
    EXPECT_TRUE(templates);  // this world has no content loaded
    // Joining the matching errors and comparing the whole string also proves that code 8 was
    // accepted, since a second report would make it longer.
    std::string codes;
    for (auto& e : report.errors)
        if (e.find("powerup code") != std::string::npos) codes += e;
    EXPECT_EQ(codes,
              "levels/003.json: powerup code 9 at x 4, row 1 names no powerup of rules.json");
}

}  // namespace
}  // namespace cf
