/*
 * Sets up the world with its clock, preferences and game types, and takes it down in a fixed
 * order.
 */
#include "support/test_world.h"

#include <cmath>

#include "game/game_setup.h"

namespace cf::test {

WorldTest::WorldTest(uint64_t seed) : world_(std::make_unique<World>(seed)) {
    scope_ = std::make_unique<WorldScope>(*world_);
    auto cal = std::make_unique<FixedWallClock>();
    calendar_ = cal.get();
    world_->SetWallClock(std::move(cal));
    auto prefs = std::make_unique<MemoryPrefStore>();
    prefs_ = prefs.get();
    world_->SetPrefs(std::move(prefs));
    RegisterGameTypes(*world_);
}

WorldTest::~WorldTest() {
    DestroyWorld();
}

void WorldTest::DestroyWorld() {
    // The world goes while its scope still holds, so destructors in the scene find it current; the
    // members' own order would end the scope first. A second call finds both pointers empty.
    world_.reset();
    scope_.reset();
}

bool WorldTest::RunUntil(const std::function<bool()>& done, float maxGameSeconds) {
    bool ok = world_->RunUntil(done, maxGameSeconds);
    EXPECT_TRUE(ok) << "condition not reached within " << maxGameSeconds << " game seconds";
    return ok;
}

void WorldTest::Seconds(float s) {
    // The small allowance keeps rounding from adding a frame: 0.05 s at 1/60 may come out just
    // above 3 and must stay 3.
    Frames(static_cast<int>(std::ceil(s / world_->fixedStep - 1e-4f)));
}

}  // namespace cf::test
