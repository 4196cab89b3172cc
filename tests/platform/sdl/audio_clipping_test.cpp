// The loudest combination the game plays, a colour bomb swapped onto a line bomb and the end of
// its level, rendered by the real window loop through SDL's disk audio driver: not one sample
// may sit at full scale.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(AudioClipping, TheWorstComboDoesNotClip) {
    const fs::path dir = fs::temp_directory_path() / ("chipfall_audio_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path raw = dir / "mix.raw";
    const std::string level =
        std::string(CHIPFALL_TEST_DATA_DIR) + "/powerups/mix_color_bomb_h_line_bomb.json";
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk "
        "SDL_DISKAUDIOFILE='" +
        raw.string() + "' '" CHIPFALL_BINARY "' play --level '" + level +
        "' --swap 4,4,left --until end --after 1 --size 270x480 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    ASSERT_GT(samples.size(), 44100u * 2) << "at least a second of stereo sound";
    int clipped = 0, peak = 0;
    for (int16_t s : samples) {
        if (s >= 32767 || s <= -32767) ++clipped;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(peak, 8000) << "the combo is heard";
}

}  // namespace
