/*
 * Checks the Steam cloud store, a key-value dictionary held in memory and mirrored to a save file.
 * Sets and deletes go through SteamCloudPrefs, and the tests read the file back with
 * SaveLoadFile::Load to compare the two. The mirroring depends on OpenSaveFolder having been
 * called for the world; a test that skips it works on memory alone.
 */
#include "services/steam_cloud_prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_prefs.h"
#include "progress/save_folder.h"
#include "support/test_world.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

class SteamCloudTest : public test::WorldTest {
  protected:
    SteamCloudTest() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
        // outlives the call.
        std::string pattern = (fs::temp_directory_path() / "chipfall-steam-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~SteamCloudTest() override {
        // The world goes first, while its save folder still exists. The error_code overload keeps
        // a failed removal from throwing out of the destructor.
        DestroyWorld();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path file() const { return folder / "SteamCloud_Orvantis.sav"; }
    fs::path folder;
};

TEST_F(SteamCloudTest, EveryChangeWritesTheStoreToItsFile) {
    OpenSaveFolder(world(), folder);
    EXPECT_EQ(SaveLoadFile::Path(), file());
    SteamCloudPrefs::SetInt("level", 12);
    ASSERT_TRUE(fs::exists(file()));
    // The first write had no earlier file to keep; these two do, so a backup must exist after
    // them.
    SteamCloudPrefs::SetFloat("volume", 0.25f);
    SteamCloudPrefs::SetString("name", "小明");
    EXPECT_TRUE(fs::exists(BackupPath(file())));  // the previous copy is kept, as for the prefs

    auto loaded = SaveLoadFile::Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->dict, SteamCloudPrefs::SteamStorage().dict);
    EXPECT_EQ(std::get<int>(loaded->dict.at("level")), 12);
    EXPECT_EQ(std::get<std::string>(loaded->dict.at("name")), "小明");

    SteamCloudPrefs::DeleteKey("level");
    EXPECT_FALSE(SaveLoadFile::Load()->dict.count("level"));
    SteamCloudPrefs::DeleteAll();
    EXPECT_TRUE(SaveLoadFile::Load()->dict.empty());
}

TEST_F(SteamCloudTest, ReadsGiveTheDefaultForAbsentOrOtherTypedKeys) {
    SteamCloudPrefs::SetString("name", "x");
    // A string under the key counts as no int, so the read falls back to 0.
    EXPECT_EQ(SteamCloudPrefs::GetInt("name"), 0);
    EXPECT_EQ(SteamCloudPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(SteamCloudPrefs::GetFloat("absent"), 0);
    EXPECT_EQ(SteamCloudPrefs::GetString("absent", "d"), "d");
    EXPECT_TRUE(SteamCloudPrefs::HasKey("name"));
    EXPECT_FALSE(SteamCloudPrefs::HasKey("absent"));
}

TEST_F(SteamCloudTest, AMissingFileIsReportedAndGivesNothing) {
    OpenSaveFolder(world(), folder);
    EXPECT_FALSE(SaveLoadFile::Load());
    EXPECT_TRUE(world().log().Contains("File not found.", LogLevel::Error));
}

TEST_F(SteamCloudTest, AFileHoldingSomethingElseIsReportedAndGivesNothing) {
    OpenSaveFolder(world(), folder);
    for (const char* content : {"hello", "[1, 2]", R"({"format": "x", "version": 1})", ""}) {
        std::ofstream(file(), std::ios::trunc) << content;
        // Clearing the log each round stops an earlier round's error from passing for this one's.
        world().log().Clear();
        EXPECT_FALSE(SaveLoadFile::Load()) << content;
        EXPECT_TRUE(world().log().Contains(file().string(), LogLevel::Error)) << content;
    }
}

TEST_F(SteamCloudTest, WithoutASaveFolderNothingIsWritten) {
    SteamCloudPrefs::SetInt("level", 3);
    EXPECT_EQ(SteamCloudPrefs::GetInt("level"), 3);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(SaveLoadFile::Load());
}

}  // namespace
}  // namespace cf
