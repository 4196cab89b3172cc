// A game killed while it saves the profile must start next time with a whole profile: the one
// saved before or the one being saved, never a mix and never nothing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/world.h"
#include "progress/save_folder.h"
#include "progress/user_profile_utils.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Stamp writes through this list and the check after each kill reads through it too, so an item
// missing here would go unchecked.
const char* kItems[] = {"live", "seed",   "move",  "time",     "spoon",  "finger",
                        "hand", "shaker", "bombs", "ladybird", "rainbow"};
constexpr int kLevels = 40;

std::string NameOf(int v) {
    std::string name = "v";
    name += std::to_string(v);
    return name;
}

// Every field of the profile carries the version number v.
void Stamp(UserProfile& p, int v) {
    p.name = NameOf(v);
    p.current_level = v;
    for (const char* id : kItems)
        p[id] = v;
    for (int level = 1; level <= kLevels; ++level)
        p.score[level] = v;
    p.next_live_time = DateTime::Local(kUnixEpochTicks + v * kTicksPerMinute);
}

// A fresh start of the game on the save folder: the profile it reads, and the problems it met.
struct Start {
    // Members are built in this order and destroyed in reverse, so the scope always refers to a
    // living world.
    World world{1};
    WorldScope scope{world};
    std::vector<std::string> problems;
    explicit Start(const fs::path& folder) {
        // Each start gets the same fixed clock, so the saved local time can be compared exactly,
        // whatever the machine's clock says.
        world.SetWallClock(
            std::make_unique<FixedWallClock>(kUnixEpochTicks, 3 * 60 * kTicksPerMinute));
        problems = OpenSaveFolder(world, folder);
    }
};

TEST(ProfileCrash, AGameKilledWhileSavingStartsWithAWholeProfile) {
    std::string pattern = (fs::temp_directory_path() / "chipfall-crash-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    {
        // The braces end this first start before the rounds begin. With version 1 already in the
        // folder, a child killed before its first save still leaves a profile to find.
        Start first(folder);
        UserProfile p;
        Stamp(p, 1);
        UserProfileUtils::WriteProfileOnDevice(p);
        UserProfileUtils::WriteProfileOnDevice(p);
    }

    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    int last = 1;
    for (int round = 0; round < 60; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                Start game(folder);
                UserProfile p = UserProfileUtils::ReadProfileFromDevice();
                // Versions go on from the one on disk, so they never fall from round to round. The
                // loop ends by the kill or by an exception.
                for (int v = p.current_level + 1;; ++v) {
                    Stamp(p, v);
                    UserProfileUtils::WriteProfileOnDevice(p);
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that threw leaves through _exit(1), not by a signal, and fails the round here
        // instead of passing as a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        Start next(folder);
        ASSERT_TRUE(next.problems.empty()) << "round " << round << ": " << next.problems[0];
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        const int v = p.current_level;
        // An equal version is fine: the child may die before it finishes a save.
        ASSERT_GE(v, last) << "round " << round << ": an older profile came back";
        EXPECT_EQ(p.name, NameOf(v));
        for (const char* id : kItems)
            ASSERT_EQ(p[id], v) << "round " << round << ", " << id;
        // The loop below sees only the scores that are there, so a lost level shows up in this
        // count.
        ASSERT_EQ(p.score.size(), static_cast<size_t>(kLevels));
        for (const auto& [level, best] : p.score)
            ASSERT_EQ(best, v) << "round " << round;
        EXPECT_EQ(p.next_live_time.ticks, kUnixEpochTicks + v * kTicksPerMinute);
        last = v;
    }
    // If no child ever finished a save, the rounds would have proved nothing.
    EXPECT_GT(last, 1);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace cf
