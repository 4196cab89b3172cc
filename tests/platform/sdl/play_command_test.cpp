// `chipfall play` end to end: the real window loop on SDL's dummy video driver, on the real
// clock, with a scripted swap and the window's last frame saved; bad requests give one line and
// exit 2 before any window opens.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string err;
};

class PlayCommand : public ::testing::Test {
  protected:
    PlayCommand() : dir(fs::temp_directory_path() / ("chipfall_play_" + std::to_string(getpid()))) {
        fs::create_directories(dir);
    }
    ~PlayCommand() override { fs::remove_all(dir); }

    // `env` goes before the binary, e.g. "SDL_VIDEODRIVER=dummy".
    Outcome Play(const std::string& env, const std::string& args) const {
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env +
                                " '" CHIPFALL_BINARY "' play " + args + " 2>'" + err.string() +
                                "' >/dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
    }

    fs::path dir;
};

TEST_F(PlayCommand, PlaysAChosenLevelInTheWindowAndSavesItsLastFrame) {
    const fs::path out = dir / "window.png";
    const std::string level = std::string(CHIPFALL_TEST_DATA_DIR) + "/powerups/simple_bomb.json";
    // The dummy driver, not offscreen: offscreen loads the system's EGL and Mesa, which keep
    // allocations past exit that the leak checker would blame on the game.
    const Outcome r = Play("SDL_VIDEODRIVER=dummy",
                           "--level '" + level + "' --swap 4,4,left --until rest --silent " +
                               "--size 270x480 --save-dir '" + (dir / "save").string() +
                               "' --screenshot '" + out.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* s = IMG_Load(out.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 270);
    EXPECT_EQ(s->h, 480);
    SDL_FreeSurface(s);
    EXPECT_FALSE(fs::exists(dir / "save")) << "a chosen level plays on a profile in memory";
}

// With sound, on a machine without a sound card the game says so in one line of its own; the
// sound library's own complaints about the missing card do not come before it.
TEST_F(PlayCommand, OpensTheAudioWithoutTheSoundLibrarysOwnLines) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "the system's sound library, loaded here, is not ours to hold to the leak check";
#else
    const Outcome r =
        Play("-u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy", "--level 1 --until rest --size 90x160");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
#endif
}

// Quitting the window (F10, the close button, or a termination signal, which SDL turns into
// the same quit request) saves the preferences; a save folder that is a file makes that an error
// line and a normal exit.
TEST_F(PlayCommand, QuittingWithAnUnwritableSaveFolderLogsTheFailureAndExitsNormally) {
    const fs::path file = dir / "save-is-a-file";
    std::ofstream(file) << "x";
    const fs::path err = dir / "stderr.txt";
    // The signal must come once the window stands (SDL then owns it): a run that the signal
    // ended before that is tried again with a longer wait.
    for (int wait = 2; wait <= 32; wait *= 2) {
        const std::string cmd =
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy timeout -s KILL 120 "
            "'" CHIPFALL_BINARY "' play --silent --size 270x480 --save-dir '" +
            file.string() + "' 2>'" + err.string() + "' >/dev/null & pid=$!; sleep " +
            std::to_string(wait) + "; kill -TERM $pid; wait $pid";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 128 + SIGTERM) continue;  // the signal came before the window
        EXPECT_EQ(code, 0) << text;
        EXPECT_NE(text.find("could not save the preferences on quitting"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("internal error"), std::string::npos) << text;
        return;
    }
    FAIL() << "the window never took the signal";
}

TEST_F(PlayCommand, BadRequestsSayWhatIsWrongOnOneLine) {
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--bot greedy", "need --level"},
        {"--until end", "need --level"},
        {"--level 1 --screenshot a.png", "--until or --after"},
        {"--level 1 --size 0x10", "WxH"},
        {"--level 1 --moves 3", "--bot"},
        {"--level 1", "no display"},
        {"--level 1 --until end --screenshot '" + (dir / "no/folder/a.png").string() + "'",
         "there is no folder"},
    };
    for (const Case& c : cases) {
        const Outcome r = Play("", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
