// Cost of saving the player's progress: the file store flushes to the disk on every save, and
// the profile is saved on every page change.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_prefs.h"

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
