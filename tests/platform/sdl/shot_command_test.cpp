// `chipfall shot` end to end: the binary renders offscreen, without any display, and writes a
// PNG of the asked size; bad requests give one line and exit 2.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 for a run that did not exit by itself, such as one ended by a signal, so it matches
    // neither 0 nor 2.
    int exitCode = -1;
    std::string err;
};

// The arguments go to the shell as they are, so callers put quotes around paths. Standard error
// lands in a file in `dir`, overwritten by each run, and is read back once the command has ended.
Outcome Shot(const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" CHIPFALL_BINARY "' shot " + args +
                            " 2>'" + err.string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

class ShotCommand : public ::testing::Test {
  protected:
    // The process id keeps parallel test processes apart. Tests within one process reuse the name,
    // which works because each removes the folder when it ends.
    ShotCommand() : dir(fs::temp_directory_path() / ("chipfall_shot_" + std::to_string(getpid()))) {
        fs::create_directories(dir);
    }
    ~ShotCommand() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ShotCommand, WritesAPngOfTheLevelAtTheAskedSize) {
    const fs::path out = dir / "level.png";
    const Outcome r = Shot("'" + out.string() + "' --level 1 --size 320x200 --frames 3", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* s = IMG_Load(out.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 200);
    SDL_FreeSurface(s);
}

// Frames count from the last move, so a shot can catch a cascade at a chosen moment.
TEST_F(ShotCommand, ShowsTheBoardASwapLeaves) {
    const std::string level = std::string(CHIPFALL_TEST_DATA_DIR) + "/powerups/simple_bomb.json";
    // Returns the PNG file's raw bytes, so pictures are compared as encoded files without decoding
    // them.
    auto pixels = [&](const std::string& name, const std::string& extra) {
        const fs::path out = dir / name;
        const Outcome r = Shot(
            "'" + out.string() + "' --level '" + level + "' --size 90x160 --frames 40 " + extra,
            dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Binary mode and the stream buffer iterator keep every byte; formatted reading would skip
        // those that look like white space.
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string still = pixels("still.png", "");
    EXPECT_EQ(still, pixels("again.png", "")) << "the same seed gives the same picture";
    // The same 40 frames with a swap first: equal bytes would mean that the move never reached the
    // picture.
    EXPECT_NE(still, pixels("blast.png", "--swap 4,4,left"));
}

// The end page of a level, without knowing how many moves the bot needs to get there.
TEST_F(ShotCommand, ShowsTheEndOfALevelPlayedToItsEnd) {
    const fs::path out = dir / "end.png";
    // `--until end` stands in for a move count here; the bot with neither is refused, as the table
    // of bad requests below shows.
    const Outcome r =
        Shot("'" + out.string() + "' --level 1 --bot greedy --until end --size 90x160", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(ShotCommand, BadRequestsSayWhatIsWrongOnOneLine) {
    // Each case pairs arguments with words its error line must contain. The test's own folder
    // supplies the bad paths: a level file never created, a missing subfolder, and the folder
    // itself as the output. On the 7 x 7 board, a swap left from column 0 leaves the board.
    struct Case {
        std::string args, says;
    } cases[] = {
        {"'" + (dir / "a.png").string() + "' --level 999", "no level 999"},
        {"'" + (dir / "a.png").string() + "' --level '" + (dir / "none.json").string() + "'",
         "none.json"},
        {"'" + (dir / "no/such/folder/a.png").string() + "'", "there is no folder"},
        {"'" + dir.string() + "'", "is a folder"},
        {"'" + (dir / "a.png").string() + "' --until end", "--until needs --level"},
        {"'" + (dir / "a.png").string() + "' --level 1 --swap 0,0,left", "outside the 7 x 7"},
        {"'" + (dir / "a.png").string() + "' --page NoSuchPage", "NoSuchPage"},
        {"'" + (dir / "a.png").string() + "' --swap 1,1,left", "need --level"},
        {"'" + (dir / "a.png").string() + "' --level 1 --bot greedy", "--bot needs --moves"},
        {"'" + (dir / "a.png").string() + "' --level 1 --swap 1,1,sideways", "X,Y,DIR"},
    };
    for (const Case& c : cases) {
        const Outcome r = Shot(c.args, dir);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // Exactly one line break means one complete line: no usage text after it, and no second
        // error.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
