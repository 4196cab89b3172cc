// data/ui.json as the check and the game scene read it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "support/test_world.h"
#include "ui/ui_setup.h"

namespace cf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test its own temporary folder, where the layout is written as ui.json and read back
// by the check as real data would be.
class UiDataTest : public test::WorldTest {
  protected:
    UiDataTest() {
        std::string pattern = (fs::temp_directory_path() / "chipfall-ui-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable buffer, which is why pattern is not const.
        folder = ::mkdtemp(pattern.data());
    }
    // The world is destroyed before the folder goes. The error code version of remove_all reports
    // failure without throwing, which matters in a destructor.
    ~UiDataTest() override {
        DestroyWorld();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // A layout with every page the game shows, each on one panel.
    static json Valid() {
        // These two come first, so they are panels 0 and 1 and LevelList is panel 2. The cases
        // below change entries by index and depend on this order.
        json panels = json::array({{{"name", "RateIt"}}, {{"name", "NewVersion"}}});
        json pages = json::array();
        for (const char* name : {"LevelList", "LevelSelectedPopup", "NotEnoughLives", "Loading",
                                 "Field", "TargetIsReached", "NoMoreMoves", "YouWin",
                                 "YouWinBestScore", "YouLose", "Pause", "Store", "RateIt"}) {
            // RateIt already has its panel from the list above; adding it again would be reported
            // as a duplicate name.
            if (std::string(name) != "RateIt") panels.push_back({{"name", name}});
            pages.push_back({{"name", name}, {"panels", json::array({name})}});
        }
        pages[0]["default_page"] = true;
        return {{"panels", panels}, {"pages", pages}};
    }
    std::string Check(const json& ui) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the check opens the file.
        std::ofstream(folder / "ui.json") << ui.dump();
        DataReport report;
        CheckUiData(world(), folder.string(), report);
        // Errors are joined one to a line, so an empty result means the layout passed.
        std::string all;
        for (const auto& e : report.errors)
            all += e + "\n";
        return all;
    }
    fs::path folder;
};

TEST_F(UiDataTest, TheGameDataBuildsItsPages) {
    DataReport report = CheckGameData(CHIPFALL_SOURCE_DATA_DIR);
    EXPECT_TRUE(report.ok());
    // Adds one failure per error, so a single run lists all that is wrong with the data.
    for (const auto& e : report.errors)
        ADD_FAILURE() << e;
}

TEST_F(UiDataTest, AValidLayoutPasses) {
    EXPECT_EQ(Check(Valid()), "");
}

// Each case makes one change to a fresh valid layout and names a part of the message it must
// cause. Only that part is searched for, so a change may cause further errors as well.
TEST_F(UiDataTest, EveryProblemIsListed) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"unknown panel", [](json& j) { j["pages"][1]["panels"].push_back("Ghost"); },
         "pages[1] 'LevelSelectedPopup': no panel named 'Ghost'"},
        {"unknown ignored panel", [](json& j) { j["pages"][2]["ignoring_panels"] = {"Ghost"}; },
         "no panel named 'Ghost'"},
        {"shown and ignored", [](json& j) { j["pages"][4]["ignoring_panels"] = {"Field"}; },
         "the panel 'Field' is both shown and ignored"},
        {"no default", [](json& j) { j["pages"][0].erase("default_page"); },
         "no page has \"default_page\""},
        {"missing page", [](json& j) { j["pages"].erase(5); },
         "the game shows the page 'TargetIsReached', which is missing"},
        {"missing panel", [](json& j) { j["panels"].erase(1); },
         "the game uses the panel 'NewVersion'"},
        {"panel twice",
         [](json& j) {
             // Valid() already made a panel for Field, so this is the second of that name.
             j["panels"].push_back({{"name", "Field"}});
         },
         "another panel has this name"},
        {"page twice",
         [](json& j) {
             j["pages"].push_back({{"name", "Field"}});
         },
         "another page has this name"},
        {"unknown clip", [](json& j) { j["panels"][2]["show"] = "Grow"; },
         "no animation clip 'Grow' on the panel"},
        {"bad time scale", [](json& j) { j["pages"][3]["timeScale"] = -1; },
         "'timeScale' must be a number from 0 to 100"},
        {"stranger", [](json& j) { j["pages"][3]["music"] = "x"; }, "unknown field 'music'"},
        {"bad shared clip",
         [](json& j) {
             j["clips"] = {{"Grow", {{"tracks", json::array({{{"property", "size"}}})}}}};
         },
         "clip 'Grow'"},
    };
    for (const Case& c : cases) {
        json j = Valid();
        c.change(j);
        std::string errors = Check(j);
        // The label and the full error text are printed on failure, because the loop gives no
        // other hint which case it was.
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ":\n" << errors;
    }
}

TEST_F(UiDataTest, ASharedClipServesAnyPanel) {
    json j = Valid();
    j["clips"] = {
        {"Grow",
         {{"tracks",
           json::array({{{"property", "scale"},
                         {"keys", json::array({json::array({0, json::array({0, 0})}),
                                               json::array({0.2, json::array({1, 1})})})}}})}}}};
    // Panel 2 has no clip of its own. The same name is an error in the case table, and passes here
    // only because the layout's shared clips define it.
    j["panels"][2]["show"] = "Grow";
    EXPECT_EQ(Check(j), "");
}

TEST_F(UiDataTest, OffersMustStandOnAPanel) {
    std::ofstream(folder / "store.json")
        << R"({"items": [], "offers": [{"name": "O", "panel": "Shop", "goodId": "x"}]})";
    // The store data lies beside ui.json, so the check compares its offers with the layout's
    // panels. Valid() has neither Shop nor StoreComment, and both must be reported in the same
    // run.
    std::string errors = Check(Valid());
    EXPECT_NE(errors.find("offer 'O': no panel named 'Shop'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no comment panel named 'StoreComment'"), std::string::npos) << errors;
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

TEST_F(UiDataTest, ALabelNamingAPlaceholderWithoutAKeyIsReported) {
    json ui = Valid();
    // The text uses places 0 and 1 but gives one key, so {0} is filled by CurrentLevel and {1:N0}
    // has nothing to show. No page uses this panel, and it is still checked.
    ui["panels"].push_back({{"name", "Score"},
                            {"object",
                             {{"children",
                               {{{"name", "Label"},
                                 {"text", {{"text", ""}}},
                                 {"components",
                                  {{{"type", "DinaLabel"},
                                    {"text", "第{0}关 {1:N0}"},
                                    {"keys", {"CurrentLevel"}}}}}}}}}}});
    // A template is not part of the layout's panels, yet its button's unknown action has to be
    // found too.
    ui["templates"] = {
        {"Pop", {{"components", {{{"type", "Button"}, {"onClick", {"NoSuchAction"}}}}}}}};
    const std::string errors = Check(ui);
    EXPECT_NE(errors.find("{1:N0}"), std::string::npos) << errors;
    // The message must name the object as well as the placeholder, so the label can be found in
    // the layout.
    EXPECT_NE(errors.find("Label"), std::string::npos) << errors;
    EXPECT_NE(errors.find("NoSuchAction"), std::string::npos) << errors;
}

}  // namespace
}  // namespace cf
