/*
 * Runs the channel section of settings.json through the reader, the loader and the check of the
 * whole game data. Apart from the test on the game's own data, the tests write a small settings
 * file with DataWith and pass its folder on. ReadChannelSettings puts bad values in the caller's
 * error list and still returns settings, LoadServicesData throws a DataError for such a value, and
 * CheckGameData lists it in its report. After a good load the channel's name can be read back
 * through NSdkManager.
 */
#include "services/channel_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_setup.h"
#include "platform/errors.h"
#include "services/nsdk_manager.h"
#include "services/services_setup.h"
#include "support/test_world.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// A data folder holding only a settings.json with `text`.
std::string DataWith(const std::string& name, const std::string& text) {
    // The prefix keeps these folders apart from those of the ad unit tests, which also use the
    // name "none".
    const fs::path dir = fs::path(testing::TempDir()) / ("channel_" + name);
    fs::create_directories(dir);
    // Opening for writing empties an existing file, so the loop over bad values can use the name
    // "bad" again for each row.
    std::ofstream(dir / "settings.json") << text;
    return dir.string();
}

TEST(ChannelSettings, TheGameDataHoldsPlaceholdersOfTheRightForm) {
    std::vector<std::string> errors, warnings;
    const ChannelSettings s = ReadChannelSettings(CHIPFALL_SOURCE_DATA_DIR, errors, &warnings);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(s.name, "desktop");
    EXPECT_EQ(s.AppId, 10000u);
    EXPECT_EQ(s.rewardAdPosID.size(), 9u);
    EXPECT_EQ(s.umengChannel, "appstore");
    EXPECT_TRUE(IsWebAddress(s.privacyPolicyUrl, true));
    EXPECT_TRUE(IsWebAddress(s.dfgameurl));
}

TEST(ChannelSettings, EveryBadValueIsListedWithItsField) {
    struct Case {
        const char* section;
        const char* error;
    };
    // AppId is a number of five digits, so 1234 is too short and "12345" has the wrong type;
    // adGameID is a string of seven digits, so 1234567 without quotes fails. Field names are
    // case-sensitive, which makes appId unknown.
    const Case cases[] = {
        {R"({"name": ""})", "'name'"},
        {R"({"name": "my channel"})", "'name'"},
        {R"({"AppId": 1234})", "'AppId': expected an application number of 5 digits"},
        {R"({"AppId": "12345"})", "'AppId'"},
        {R"({"adGameID": "123456"})", "'adGameID': expected 7 decimal digits"},
        {R"({"adGameID": 1234567})", "'adGameID': expected a string"},
        {R"({"bannerAdPosID": "12345678x"})", "'bannerAdPosID': expected 9 decimal digits"},
        {R"({"umengKey": "0123456789abcdef0123456g"})", "'umengKey'"},
        {R"({"dfgameurl": "ftp://example.com/x"})", "'dfgameurl'"},
        {R"({"privacyPolicyUrl": "http://example.com/p"})", "'privacyPolicyUrl'"},
        {R"({"privacyPolicyUrl": "https://example.com/a\"; rm -rf ~"})", "'privacyPolicyUrl'"},
        {R"({"appstoreid": "12345678901"})", "'appstoreid'"},
        {R"({"appId": 12345})", "unknown field 'appId'"},
        {R"({"desktop": {"rewardAdSeconds": -1}})", "'rewardAdSeconds'"},
        {R"({"desktop": {"adSeconds": 1}})", "unknown field 'adSeconds'"},
        {R"([1])", "expected an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        ReadChannelSettings(DataWith("bad", std::string(R"({"channel": )") + c.section + "}"),
                            errors);
        // ASSERT leaves the test here, so errors[0] below is never read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.section;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // At the value's place in the file, after the section's name.
        EXPECT_NE(errors[0].find("settings.json:1:"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(": channel"), std::string::npos) << errors[0];
    }
    // Several at once are all listed, and the good ones still read.
    std::vector<std::string> errors;
    const ChannelSettings s = ReadChannelSettings(
        DataWith("many", R"({"channel": {"name": "xiaomi", "AppId": 1, "appstoreid": "x"}})"),
        errors);
    // AppId 1 and appstoreid "x" are the two.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(s.name, "xiaomi");
}

TEST(ChannelSettings, WithoutTheSectionTheDesktopChannelStandsWithAWarning) {
    std::vector<std::string> errors, warnings;
    const ChannelSettings s =
        ReadChannelSettings(DataWith("none", R"({"rendering": {}})"), errors, &warnings);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no \"channel\" section"), std::string::npos);
    EXPECT_EQ(s.name, "desktop");
    EXPECT_TRUE(s.privacyPolicyUrl.empty());
}

class ServicesDataTest : public test::WorldTest {};

TEST_F(ServicesDataTest, LoadingStopsAtABadSettingAndTheBridgeReportsTheChannelLoaded) {
    // The 7 is not a five-digit AppId. A failed load leaves the world usable: the good file is
    // then loaded into the same one.
    EXPECT_THROW(LoadServicesData(world(), DataWith("load_bad", R"({"channel": {"AppId": 7}})")),
                 DataError);
    LoadServicesData(world(), DataWith("load_good", R"({"channel": {"name": "oppo"}})"));
    world().CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    EXPECT_EQ(NSdkManager::instance()->getChannel(), "oppo");
    EXPECT_EQ(NSdkManager::settings().name, "oppo");
}

TEST(ServicesData, TheCheckListsChannelProblemsWithTheRest) {
    // The folder holds nothing but settings.json, so the report may list other problems too; the
    // test searches for its own error and does not count.
    const DataReport report =
        CheckGameData(DataWith("check", R"({"channel": {"umengKey": "short"}})"));
    bool listed = false;
    for (const std::string& e : report.errors)
        listed = listed || e.find("'umengKey'") != std::string::npos;
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace cf
