#include "progress/save_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "platform/errors.h"
#include "platform/file_prefs.h"
#include "support/test_world.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one scope and puts the old values back after.
class Env {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Env() {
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
    const Case cases[] = {
        {"/games/save", "/xdg", "/home/ann", "/games/save"},
        {"", "/xdg", "/home/ann", "/xdg/chipfall"},
        {"", "relative/xdg", "/home/ann", "/home/ann/.local/share/chipfall"},
        {"", "", "/home/ann", "/home/ann/.local/share/chipfall"},
        {"", nullptr, "/home/ann", "/home/ann/.local/share/chipfall"},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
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
        DestroyWorld();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(OpenSaveFolderTest, TheWorldReadsAndWritesTheFolderStore) {
    {
        FilePrefStore earlier(folder / "prefs.json");
        earlier.SetInt("Mute", 1);
        earlier.Save();
    }
    EXPECT_TRUE(OpenSaveFolder(world(), folder).empty());
    EXPECT_EQ(SaveFolder(), folder);
    EXPECT_EQ(world().prefs().GetInt("Mute"), 1);
    world().prefs().SetInt("Rated", 1);
    world().prefs().Save();
    FilePrefStore again(folder / "prefs.json");
    again.Load();
    EXPECT_EQ(again.GetInt("Rated"), 1);
}

TEST_F(OpenSaveFolderTest, ADamagedStoreIsReportedInTheWorldLog) {
    std::ofstream(folder / "prefs.json") << "{ torn";
    auto messages = OpenSaveFolder(world(), folder);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(world().log().Contains((folder / "prefs.json").string(), LogLevel::Error));
    EXPECT_TRUE(fs::exists(folder / "prefs.json.damaged-1"));
}

}  // namespace
}  // namespace cf
