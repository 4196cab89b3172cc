// What the software renderer draws stays close to the reference frames of tests/data/render/:
// each frame of shots.tsv is rendered by `chipfall shot` and compared with its PNG, pixel by
// pixel. Anti-aliased edges may differ a little (the cached looks are rasterised apart from
// SDL's triangles); a shape missing, moved or recoloured shows as a share of pixels far off.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/param_names.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShots = fs::path(CHIPFALL_TEST_DATA_DIR) / "render";

// A pixel differs when one of its channels is this far off (0..255)...
constexpr int kFarOff = 64;
// ...and a frame passes while at most this share of its pixels differ; a share of pixels
// somewhat off (softer or sharper edges) has a looser limit.
constexpr double kMaxFarOffShare = 0.025;
constexpr int kSomewhatOff = 16;
constexpr double kMaxSomewhatOffShare = 0.12;

struct RenderShot {
    std::string name, args;
};
void PrintTo(const RenderShot& s, std::ostream* os) {
    *os << s.name;
}

std::vector<RenderShot> ReadShots() {
    std::vector<RenderShot> shots;
    std::ifstream in(kShots / "shots.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        RenderShot s{line.substr(0, tab), line.substr(tab + 1)};
        for (size_t at; (at = s.args.find("{tests}")) != std::string::npos;)
            s.args.replace(at, 7, CHIPFALL_TEST_DATA_DIR);
        shots.push_back(std::move(s));
    }
    return shots;
}

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(const fs::path& path) {
        if (SDL_Surface* loaded = IMG_Load(path.string().c_str())) {
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    const Uint8* Pixel(int x, int y) const {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    }
};

class RenderReference : public ::testing::TestWithParam<RenderShot> {
  protected:
    RenderReference()
        : dir(fs::temp_directory_path() / ("chipfall_render_" + std::to_string(getpid()))) {
        fs::create_directories(dir);
    }
    ~RenderReference() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(RenderReference, FrameStaysCloseToItsReference) {
    const RenderShot& shot = GetParam();
    const fs::path out = dir / (shot.name + ".png");
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy '" CHIPFALL_BINARY
        "' --data '" CHIPFALL_SOURCE_DATA_DIR "' shot '" +
        out.string() + "' " + shot.args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

    const Surface got(out), want(kShots / (shot.name + ".png"));
    ASSERT_NE(want.s, nullptr) << "no reference " << shot.name << ".png";
    ASSERT_NE(got.s, nullptr);
    ASSERT_EQ(got.s->w, want.s->w);
    ASSERT_EQ(got.s->h, want.s->h);
    long farOff = 0, somewhatOff = 0;
    for (int y = 0; y < got.s->h; ++y)
        for (int x = 0; x < got.s->w; ++x) {
            const Uint8 *a = got.Pixel(x, y), *b = want.Pixel(x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(a[c] - b[c]));
            farOff += d > kFarOff;
            somewhatOff += d > kSomewhatOff;
        }
    const double pixels = static_cast<double>(got.s->w) * got.s->h;
    const std::string hint =
        "; if the game's looks changed on purpose, run "
        "scripts/refresh_render_shots.sh and commit the images on their own";
    EXPECT_LE(farOff / pixels, kMaxFarOffShare) << farOff << " pixels far off" << hint;
    EXPECT_LE(somewhatOff / pixels, kMaxSomewhatOffShare)
        << somewhatOff << " pixels somewhat off" << hint;
}

INSTANTIATE_TEST_SUITE_P(Shots, RenderReference, ::testing::ValuesIn(ReadShots()),
                         cf::test::ParamName{});

}  // namespace
