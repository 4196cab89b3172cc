/*
 * Checks where the game keeps its saves and what happens when that place is damaged or unusable.
 * The first test swaps environment variables and compares the folder that is resolved. The others
 * share a fixture that makes a temporary folder, opens it as the store of the test world and then
 * looks at the files, the returned messages and the world log. The last one runs the whole game
 * scene on a path that cannot hold a store.
 */
#include "progress/save_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/file_prefs.h"
#include "progress/profile_assistant.h"
#include "services/nsdk_manager.h"
#include "support/test_world.h"
#include "ui/audio_assistant.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one scope and puts the old values back after.
class Env {
  public:
    void Set(const char* name, const char* value) {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Env() {
        // Going backwards matters when one name is set twice: HOME set to a and then b saves the
        // original and then a, and the original must be put back last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SaveFolder, Resolution) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* folder;  // nullptr: no folder can be found
    };
    // The option wins over both variables. XDG_DATA_HOME counts only as an absolute path, so a
    // relative, empty or unset one falls back to HOME, and with nothing left a GameError is
    // thrown.
    const Case cases[] = {
        {"/games/save", "/xdg", "/home/ann", "/games/save"},
        {"", "/xdg", "/home/ann", "/xdg/chipfall"},
        {"", "relative/xdg", "/home/ann", "/home/ann/.local/share/chipfall"},
        {"", "", "/home/ann", "/home/ann/.local/share/chipfall"},
        {"", nullptr, "/home/ann", "/home/ann/.local/share/chipfall"},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Built inside the loop, so each case puts the real environment back before the next one
        // starts.
        Env env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        if (c.folder)
            EXPECT_EQ(ResolveSaveFolder(c.option), fs::path(c.folder)) << c.option << c.xdg;
        else
            EXPECT_THROW(ResolveSaveFolder(c.option), GameError);
    }
}

class OpenSaveFolderTest : public test::WorldTest {
  protected:
    OpenSaveFolderTest() {
        std::string pattern = (fs::temp_directory_path() / "chipfall-save-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~OpenSaveFolderTest() override {
        // The world goes first, so that its store is no longer in use when the folder is removed.
        // The error code keeps a failed removal from throwing out of the destructor.
        DestroyWorld();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(OpenSaveFolderTest, TheWorldReadsAndWritesTheFolderStore) {
    {
        // The braces end this store before the world opens the same file.
        FilePrefStore earlier(folder / "prefs.json");
        earlier.SetInt("Mute", 1);
        earlier.Save();
    }
    EXPECT_TRUE(OpenSaveFolder(world(), folder).empty());
    EXPECT_EQ(SaveFolder(), folder);
    EXPECT_EQ(world().prefs().GetInt("Mute"), 1);
    world().prefs().SetInt("Rated", 1);
    world().prefs().Save();
    // A separate store loads the file afresh, so the value must have reached the disk and not just
    // the memory of the world's store.
    FilePrefStore again(folder / "prefs.json");
    again.Load();
    EXPECT_EQ(again.GetInt("Rated"), 1);
}

TEST_F(OpenSaveFolderTest, ADamagedStoreIsReportedInTheWorldLog) {
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the folder is opened.
    std::ofstream(folder / "prefs.json") << "{ torn";
    auto messages = OpenSaveFolder(world(), folder);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(world().log().Contains((folder / "prefs.json").string(), LogLevel::Error));
    EXPECT_TRUE(fs::exists(folder / "prefs.json.damaged-1"));
}

// A save folder that is a file: every save of the game is an error line and play goes on.
TEST_F(OpenSaveFolderTest, EverySaveGoesOnWhenTheFolderCannotBeWritten) {
    // Nothing can be created below a regular file, so saving fails here whatever rights the user
    // running the test has.
    const fs::path file = folder / "not-a-folder";
    std::ofstream(file) << "x";
    OpenSaveFolder(world(), file);
    LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
    BuildGameScene(world());
    Frames(2);
    AudioAssistant* audio = AudioAssistant::main();
    ASSERT_NE(audio, nullptr);
    // Opening the bad folder may log errors of its own; clearing them leaves the checks below with
    // what the later saves report.
    world().log().Clear();

    EXPECT_NO_THROW(audio->MuteButton());
    // The switch keeps its new state in memory although saving it failed.
    EXPECT_TRUE(audio->mute);
    EXPECT_TRUE(world().log().Contains("could not save the mute switch", LogLevel::Error));
    ASSERT_NE(ProfileAssistant::main(), nullptr);
    EXPECT_NO_THROW(ProfileAssistant::main()->TryToSaveProfile("Field"));
    EXPECT_TRUE(world().log().Contains("could not save the profile", LogLevel::Error));
    NSdkManager& sdk = world().CreateObject("Bridge").AddComponent<NSdkManager>();
    EXPECT_NO_THROW(sdk.setPrivacyPolicy("1"));
    EXPECT_TRUE(world().log().Contains("could not save the consent", LogLevel::Error));
    EXPECT_FALSE(world().prefs().TrySave(world().log(), "Prefs", "the preferences"));
    Frames(2);
}

}  // namespace
}  // namespace cf
