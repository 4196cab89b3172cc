// `chipfall profile` run as a player or a script would run it, on a save folder of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/file_prefs.h"
#include "platform/world.h"
#include "progress/save_folder.h"
#include "progress/user_profile_utils.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Reads the bytes as they are, so that two files can be compared exactly. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test gets a temporary folder with the save folder inside it. The command's captured output
// goes beside the save folder, not into it, so a test can ask whether the command left the save
// folder empty.
class ProfileCommandTest : public ::testing::Test {
  protected:
    ProfileCommandTest() {
        std::string pattern = (fs::temp_directory_path() / "chipfall-cmd-XXXXXX").string();
        // mkdtemp replaces the X's in place and makes the folder, so it needs a writable string
        // ending in them.
        folder = ::mkdtemp(pattern.data());
        save = folder / "save";
        fs::create_directory(save);
    }
    ~ProfileCommandTest() override {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    struct Outcome {
        int exitCode;
        std::string out, err;
    };
    // The folders are made by mkdtemp: no quote can be in them.
    Outcome Run(const std::string& args) {
        // The paths are quoted but args is not, so the shell splits it into words and an empty one
        // adds nothing.
        const std::string cmd = std::string("'") + CHIPFALL_BINARY + "' profile --save-dir '" +
                                save.string() + "' " + args + " >'" + (folder / "out").string() +
                                "' 2>'" + (folder / "err").string() + "'";
        // system returns a wait status, not an exit code, so it has to be unpacked. A run that did
        // not exit normally gives -1, which no test takes for success.
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder / "out"),
                ReadAll(folder / "err")};
    }
    // A profile saved the way the game saves it.
    void Save(int level, const std::string& inventory) {
        World world(1);
        // The profile functions below take no world; they work on the one this scope makes
        // current. So the scope and the save folder must both be in place before they are called.
        WorldScope scope(world);
        OpenSaveFolder(world, save);
        UserProfile p;
        p.current_level = level;
        p.name = "Ann";
        p.SetScore(2, 2200);
        p.SetScore(10, 50);
        // The text goes into the prefs and is read back by the game's own reader, which saves the
        // test from parsing it. Only the inventory is taken from that read; the level, name and
        // scores are those set above.
        world.prefs().SetString("Profile_inventory", inventory);
        p.inventory = UserProfileUtils::ReadProfileFromDevice().inventory;
        world.prefs().SetInt("Mute", 1);
        UserProfileUtils::WriteProfileOnDevice(p);
    }
    fs::path folder, save;
};

TEST_F(ProfileCommandTest, ShowsTheSavedProfileAsJson) {
    Save(12, "live:3;seed:120");
    const Outcome o = Run("");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // The ordered kind of JSON keeps the keys as they were printed. The plain kind would sort
    // them, and the check of their order would mean nothing.
    const auto j = nlohmann::ordered_json::parse(o.out);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "current_level", "lastSave", "next_live_time",
                                              "inventory", "score", "Mute"}));
    EXPECT_EQ(j["name"], "Ann");
    EXPECT_EQ(j["current_level"], 12);
    EXPECT_EQ(j["inventory"], (nlohmann::ordered_json{{"live", 3}, {"seed", 120}}));
    // Compared as text to pin the order: levels go by number, 2 before 10, where sorting the keys
    // as strings would put "10" first.
    EXPECT_EQ(j["score"].dump(), R"({"2":2200,"10":50})");
    EXPECT_EQ(j["lastSave"], "2027-01-15T08:00:00Z");
    EXPECT_EQ(j["Mute"], 1);
}

TEST_F(ProfileCommandTest, AnEmptyFolderShowsANewProfileAndStaysEmpty) {
    const Outcome o = Run("");
    ASSERT_EQ(o.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(o.out)["current_level"], 1);
    // Having no profile is not a failure. The exit code is 0 and the note goes to the error
    // stream, so a script can still parse the output.
    EXPECT_NE(o.err.find("no saved profile"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_empty(save));
}

TEST_F(ProfileCommandTest, ADamagedFileIsNamedAndLeftAsItIs) {
    // The second save keeps the first as the last good copy. Once the newer file is torn, level 3
    // is what can still be read, not 4.
    Save(3, "seed:5");
    Save(4, "seed:6");
    std::ofstream(save / "prefs.json", std::ios::trunc) << "{ torn";
    const Outcome o = Run("");
    ASSERT_EQ(o.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(o.out)["current_level"], 3);  // the last good copy
    EXPECT_NE(o.err.find((save / "prefs.json").string()), std::string::npos) << o.err;
    EXPECT_EQ(ReadAll(save / "prefs.json"), "{ torn");
    // Showing only reads. The damaged file is set aside by a reset, not by a look at it.
    EXPECT_FALSE(fs::exists(save / "prefs.json.damaged-1"));
}

// A damaged file with no good copy, as a person finds it: one plain line on what was found and
// what was done, never a reader's exception text, and the reset says truthfully what it did.
TEST_F(ProfileCommandTest, ADamagedFileWithoutACopyIsToldOnceInPlainWords) {
    // Nothing was saved before, so there is no good copy to fall back on.
    std::ofstream(save / "prefs.json") << "garbage{";
    const Outcome shown = Run("");
    ASSERT_EQ(shown.exitCode, 0);
    EXPECT_EQ(std::count(shown.err.begin(), shown.err.end(), '\n'), 1) << shown.err;
    EXPECT_NE(shown.err.find("prefs.json is damaged"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("Nothing was changed"), std::string::npos) << shown.err;
    // Since nothing was changed, the message must not speak of a new file either.
    EXPECT_EQ(shown.err.find("new one"), std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.find("exception"), std::string::npos) << shown.err;
    EXPECT_EQ(ReadAll(save / "prefs.json"), "garbage{");

    const Outcome reset = Run("--reset");
    ASSERT_EQ(reset.exitCode, 0);
    // For a reset, the damage is part of the report on the normal output, so the error stream
    // stays silent.
    EXPECT_EQ(reset.err, "");
    EXPECT_NE(reset.out.find("set it aside as " + (save / "prefs.json.damaged-1").string()),
              std::string::npos)
        << reset.out;
    EXPECT_EQ(reset.out.find("Nothing to remove"), std::string::npos) << reset.out;
    EXPECT_EQ(reset.out.find("exception"), std::string::npos) << reset.out;
    EXPECT_EQ(ReadAll(save / "prefs.json.damaged-1"), "garbage{");
}

TEST_F(ProfileCommandTest, ResetOfADamagedFileRemovesTheProfileOfItsLastGoodCopy) {
    Save(3, "seed:5");
    Save(4, "seed:6");
    std::ofstream(save / "prefs.json", std::ios::trunc) << "{ torn";
    const Outcome o = Run("--reset");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("its last good copy"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("the profile (level 3"), std::string::npos) << o.out;
    EXPECT_EQ(ReadAll(save / "prefs.json.damaged-1"), "{ torn");
    // The last good copy must not bring the profile back on the next run, so a fresh process is
    // asked and has to show level 1.
    EXPECT_EQ(nlohmann::json::parse(Run("").out)["current_level"], 1);
}

TEST_F(ProfileCommandTest, ResetSaysWhatItRemovesAndKeepsTheOldFile) {
    Save(12, "live:3;seed:120");
    const std::string before = ReadAll(save / "prefs.json");
    const Outcome o = Run("--reset");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The counts follow from Save: live and seed are the two items, and levels 2 and 10 have the
    // two scores.
    EXPECT_NE(o.out.find("level 12, 2 items, 2 best scores"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("the settings Mute"), std::string::npos) << o.out;
    // What will be removed has to be told before the report that it is done.
    EXPECT_LT(o.out.find("Removing"), o.out.find("Done"));
    // The backup must hold the old file byte for byte, so a reset can be undone by hand.
    EXPECT_EQ(ReadAll(BackupPath(save / "prefs.json")), before);

    const auto j = nlohmann::json::parse(Run("").out);
    EXPECT_EQ(j["current_level"], 1);
    EXPECT_TRUE(j["inventory"].empty());
    EXPECT_FALSE(j.contains("Mute"));
}

TEST_F(ProfileCommandTest, ResetWithNothingSavedChangesNothing) {
    const Outcome o = Run("--reset");
    ASSERT_EQ(o.exitCode, 0);
    EXPECT_NE(o.out.find("Nothing to remove"), std::string::npos);
    // With nothing to remove the command writes nothing at all, not even a fresh prefs file or a
    // backup.
    EXPECT_TRUE(fs::is_empty(save));
}

}  // namespace
}  // namespace cf
