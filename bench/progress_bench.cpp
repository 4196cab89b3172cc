// Cost of saving the player's progress: the file store flushes to the disk on every save, and
// the profile is saved on every page change.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_prefs.h"
#include "platform/world.h"
#include "progress/save_folder.h"
#include "progress/user_profile_utils.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "chipfall-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The keys of a well-played profile: every item held and a best score on 100 levels.
void FillLikeAProfile(PrefStore& s) {
    s.SetString("Profile_name", "");
    s.SetInt("Profile_current_level", 101);
    s.SetString("Profile_last_save", "5249719284062034944");
    s.SetString("Profile_next_live_time", "-3973652752792740864");
    s.SetString("Profile_inventory",
                "bombs:3;finger:2;hand:1;ladybird:4;live:5;move:2;rainbow:1;seed:1250;shaker:2;"
                "spoon:3;time:1");
    std::string score;
    for (int level = 1; level <= 100; ++level) {
        if (!score.empty()) score += ';';
        score += std::to_string(level) + ":" + std::to_string(1000 + level * 37);
    }
    s.SetString("Profile_score", score);
    s.SetInt("FirstPass", 1);
    s.SetInt("Mute", 0);
    s.SetInt("Rated", 1);
    s.SetInt("agreePrivacyPolicy", 1);
}

void BM_FilePrefStoreSaveProfileSized(benchmark::State& state) {
    BenchFolder dir;
    FilePrefStore store(dir.path / "prefs.json");
    FillLikeAProfile(store);
    for (auto _ : state)
        store.Save();
    state.SetLabel("fsync of file and folder included");
}
BENCHMARK(BM_FilePrefStoreSaveProfileSized)->Unit(benchmark::kMicrosecond);

UserProfile WellPlayedProfile() {
    UserProfile p;
    p.current_level = 101;
    for (const char* id : {"live", "seed", "move", "time", "spoon", "finger", "hand", "shaker",
                           "bombs", "ladybird", "rainbow"})
        p[id] = 12;
    p["seed"] = 1250;
    for (int level = 1; level <= 100; ++level)
        p.SetScore(level, 1000 + level * 37);
    return p;
}

// What a page change costs: the profile written into the save folder's store and flushed.
void BM_WriteProfileOnDevice(benchmark::State& state) {
    BenchFolder dir;
    World world(1);
    WorldScope scope(world);
    OpenSaveFolder(world, dir.path);
    UserProfile p = WellPlayedProfile();
    for (auto _ : state)
        UserProfileUtils::WriteProfileOnDevice(p);
}
BENCHMARK(BM_WriteProfileOnDevice)->Unit(benchmark::kMicrosecond);

// The same without the disk: the cost of the keys and their texts alone.
void BM_WriteProfileOnDeviceInMemory(benchmark::State& state) {
    World world(1);
    WorldScope scope(world);
    UserProfile p = WellPlayedProfile();
    for (auto _ : state)
        UserProfileUtils::WriteProfileOnDevice(p);
}
BENCHMARK(BM_WriteProfileOnDeviceInMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadProfileFromDevice(benchmark::State& state) {
    World world(1);
    WorldScope scope(world);
    UserProfile p = WellPlayedProfile();
    UserProfileUtils::WriteProfileOnDevice(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(UserProfileUtils::ReadProfileFromDevice());
}
BENCHMARK(BM_ReadProfileFromDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cf

// The benchmark target links no main of its own; weak, so that a shared one may take over.
__attribute__((weak)) int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
