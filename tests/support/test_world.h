#pragma once
// A fresh world for each test: headless, fixed 1/60 s step, seeded random source, in-memory
// preferences and a fixed calendar clock. The world is current for the test's life.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/world.h"

namespace cf::test {

class WorldTest : public ::testing::Test {
  protected:
    explicit WorldTest(uint64_t seed = 12345);
    ~WorldTest() override;

    World& world() { return *world_; }
    void Frames(int n) { world_->RunFrames(n); }
    // Steps until `done` holds; fails the test when `maxGameSeconds` pass first.
    bool RunUntil(const std::function<bool()>& done, float maxGameSeconds = 60);
    // Game seconds, rounded up to whole frames.
    void Seconds(float s);
    FixedWallClock& calendar() { return *calendar_; }
    MemoryPrefStore& prefs() { return *prefs_; }
    // Ends the world early: fixtures whose members the scene points at call it in their
    // destructor, since members go before the base class.
    void DestroyWorld();

  private:
    std::unique_ptr<World> world_;
    std::unique_ptr<WorldScope> scope_;
    FixedWallClock* calendar_ = nullptr;
    MemoryPrefStore* prefs_ = nullptr;
};

}  // namespace cf::test
