/*
 * Reads level files from strings and from folders, and checks defaults, error positions, numbering
 * and how bad files are handled. ParseLevelText gets its input directly, with ErrorOf turning a
 * thrown DataError into text. The folder tests write files into a temporary directory first, then
 * hand it to LoadLevels, which fills the registry behind Level::Get, or to CheckLevels, which
 * collects its findings in a DataReport. The last test checks the data of the source tree.
 */
#include "board/level_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board/board_setup.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "support/test_world.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// A level file with every required field, changed by the fields of `extra`.
std::string Level(const char* extra = "{}") {
    nlohmann::json level = {{"width", 3},       {"height", 3},           {"chipCount", 3},
                            {"target", "None"}, {"limitation", "Moves"}, {"moveCount", 5}};
    // update replaces keys that are present and adds the others, so a test gives only what
    // differs: {"width": 0} leaves the remaining fields valid.
    level.update(nlohmann::json::parse(extra));
    return level.dump();
}

// The message of the DataError that reading `text` throws, or "" when it reads.
std::string ErrorOf(const std::string& text) {
    try {
        ParseLevelText(text, "t.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

// Chip rows are stored in the order listed, so the seventh string is row 6. The layers reach
// beyond this 5 x 7 board, which is why cells up to (11, 11) can be read and still hold their
// defaults.
TEST(LevelFileTest, OmittedLayersKeepTheDefaultsOfANewRecord) {
    auto p = ParseLevelText(R"({"width": 5, "height": 7, "chipCount": 6, "target": "Jelly",
                               "limitation": "Time", "duration": 100,
                               "chip": ["0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0",
                                        "0 0 0 0 0", "0 0 0 0 0", "1 2 -1 9 6"]})",
                            "t.json");
    EXPECT_EQ(p->width, 5);
    EXPECT_EQ(p->target, FieldTarget::Jelly);
    EXPECT_EQ(p->limitation, Limitation::Time);
    EXPECT_EQ(p->moveCount, 30);
    EXPECT_EQ(p->GetChip(0, 6), 1);
    EXPECT_EQ(p->GetChip(2, 6), -1);
    EXPECT_EQ(p->GetChip(3, 6), 9);
    EXPECT_TRUE(p->GetGenerator(11, 0));  // row 0 generates
    EXPECT_FALSE(p->GetGenerator(0, 1));
    EXPECT_TRUE(p->GetSugarDrop(3, 11));  // row 11 exits
    EXPECT_TRUE(p->GetSlot(11, 11));
}

// Lines and columns count from 1. A bad code is located inside its string, so the 7 in the first
// case is at 4:6. A range error or an unknown field points at the value, a duplicate field at its
// second key, and missing fields at the start of the object.
TEST(LevelFileTest, ErrorsNameTheFileLineAndColumn) {
    // Most texts lack required fields yet expect another error, so a bad field is reported ahead
    // of the missing ones. Teleport codes don't count by the board's own width: on the 2 x 1
    // board, code 3 is x 2 in row 0, not x 0 in row 1.
    struct Case {
        const char* text;
        const char* expected;  // a part of the message
    } cases[] = {
        {"{\"width\": 3,\n \"height\": 2,\n \"chip\": [\"0 0 0\",\n  \"0 7 0\"]}",
         "t.json:4:6: chip: unknown code '7'"},
        {"{\"width\": 3, \"height\": 2,\n \"slot\": [\"1 1 1\"]}",
         "t.json:2:10: slot: expected 2 rows"},
        {"{\"width\": 3, \"height\": 1,\n \"block\": [\"1 1\"]}",
         "t.json:2:12: block row 1: expected 3 codes"},
        {"{\n  \"width\": 13}", "t.json:2:12: width: 13 is out of range (1..12)"},
        {"{\"chipCount\": 7}", "t.json:1:15: chipCount: 7 is out of range (3..6)"},
        {"{\"target\": \"Gold\"}", "t.json:1:12: target: unknown goal 'Gold'"},
        {"{\"width\": 2, \n\"colour\": 3}", "t.json:2:11: unknown field 'colour'"},
        {"{\"width\": 2,,}", "t.json:1:13: parse error"},
        {"{\"buttonPortion\": 1.5}", "buttonPortion: expected a value in 0..1"},
        {"{\"width\": 2, \"height\": 1, \"teleport\": [\"0 3\"]}",
         "teleport: code 3 names the cell (x 2, row 0), which lies outside the 2 x 1 board"},
        {"{\"countOfEachTargetCount\": [1, 2]}", "countOfEachTargetCount: expected a list of six"},
        {"{\"chipCount\": 2}", "t.json:1:15: chipCount: 2 is out of range (3..6)"},
        {"[1, 2]", "holds one JSON object"},
        {"{}", "t.json:1:1: missing fields: width, height, chipCount, target, limitation"},
        {"{\"width\": 3, \"height\": 3, \"chipCount\": 3, \"target\": \"None\", "
         "\"limitation\": \"Time\"}",
         "t.json:1:1: missing field: duration"},
        {"{\"levelID\": 18446744073709551615}",
         "levelID: 18446744073709551615 is out of range (-2147483648..2147483647)"},
        {"{\"moveCount\": 1e400}", "t.json:1:15: the number 1e400 is out of range"},
        {"{\"width\": 3, \"width\": 4}", "t.json:1:14: duplicate field 'width'"},
    };
    for (auto& c : cases) {
        // A text that reads without an error gives "", which contains none of the expected parts,
        // so that case fails too.
        std::string err = ErrorOf(c.text);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << "\n -> " << err;
    }
}

class LevelFolderTest : public test::WorldTest {
  protected:
    LevelFolderTest() {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders. The folder is emptied first because an aborted run may have left files under
        // the same name.
        dir = fs::temp_directory_path() /
              ("chipfall-levels-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~LevelFolderTest() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader opens it.
        std::ofstream(dir / name) << text;
    }
    fs::path dir;
};

// The files are written out of order, and 010.json becomes level 3, not 10: the position in name
// order counts. The text file takes no number.
TEST_F(LevelFolderTest, LevelsAreNumberedByFileNameOrder) {
    Write("002.json", Level(R"({"levelID": 20})"));
    Write("001.json", Level(R"({"levelID": 10})"));
    Write("010.json", Level(R"({"levelID": 30})"));
    Write("notes.txt", "not a level");
    LoadLevels(dir.string());
    // The helper function Level hides the registry's name in plain use, but a name before :: is
    // looked up without regard to functions, so this still reaches the registry.
    ASSERT_EQ(Level::all().size(), 3u);
    EXPECT_EQ(Level::Get(1)->levelID, 10);
    EXPECT_EQ(Level::Get(2)->levelID, 20);
    EXPECT_EQ(Level::Get(3)->levelID, 30);
    EXPECT_EQ(Level::Get(3)->level, 3);
}

// 001.json is valid and comes first, so the empty registry shows that a later failure leaves no
// earlier level behind.
TEST_F(LevelFolderTest, LoadingStopsAtTheFirstBadFileAndRegistersNothing) {
    Write("001.json", Level(R"({"levelID": 1})"));
    Write("002.json", Level(R"({"width": 0})"));
    EXPECT_THROW(LoadLevels(dir.string()), DataError);
    EXPECT_TRUE(Level::all().empty());
}

TEST_F(LevelFolderTest, DuplicateLevelNumbersAreErrors) {
    // The two names differ as text but give the same number, 7.
    Write("7.json", Level());
    Write("007.json", Level());
    try {
        LoadLevels(dir.string());
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("duplicate level number 7"), std::string::npos)
            << e.what();
    }
    // Registering directly is held to the same rule: number 4 is taken after the first call, even
    // for the same record.
    auto p = std::make_shared<LevelProfile>();
    p->level = 4;
    Level::Register(p);
    EXPECT_THROW(Level::Register(p), DataError);
}

// Files with errors still hold their place in the order, so 006.json is fifth. 003.json has too
// few rows and also a row that is too short, yet it adds a single error.
TEST_F(LevelFolderTest, CheckListsEveryBadFile) {
    Write("001.json", Level());
    Write("002.json", Level(R"({"chipCount": 0})"));
    Write("003.json", Level(R"({"height": 2, "slot": ["1"]})"));
    Write("004.json", Level(R"({"level": 9})"));
    Write("006.json", Level());
    DataReport report;
    CheckLevels(dir.string(), report);
    ASSERT_EQ(report.errors.size(), 3u);
    EXPECT_NE(report.errors[0].find("002.json"), std::string::npos);
    EXPECT_NE(report.errors[1].find("003.json"), std::string::npos);
    EXPECT_NE(report.errors[2].find("004.json"), std::string::npos);
    ASSERT_EQ(report.warnings.size(), 1u);  // 006.json plays as level 5
    EXPECT_NE(report.warnings[0].find("006.json"), std::string::npos);
}

TEST(CampaignTest, TheShippedDataChecksClean) {
    DataReport report = CheckGameData(CHIPFALL_SOURCE_DATA_DIR);
    // ADD_FAILURE doesn't stop the test, so one run shows every error in the data. A warning fails
    // it as well.
    for (auto& e : report.errors)
        ADD_FAILURE() << e;
    EXPECT_TRUE(report.warnings.empty());
}

}  // namespace
}  // namespace cf
