#pragma once
// Runs a world without a window: fixed steps of `world.fixedStep`, as fast as the CPU allows,
// until a condition holds or a bound of game time has passed (of real time while the game's
// clock is frozen). Bots and scripted runs feed input in `beforeFrame`.

#include <functional>

namespace cf {

class World;

struct HeadlessRun {
    long long frames = 0;    // frames stepped
    double gameSeconds = 0;  // game time that passed
    bool reached = false;    // the condition held (false: the bound ran out first)
};

class HeadlessRunner {
  public:
    explicit HeadlessRunner(World& world) : world_(world) {}

    // Called before every frame, with the world current.
    std::function<void(World&)> beforeFrame;

    // Steps until `done` holds (checked before each frame) or `maxGameSeconds` pass. Without a
    // condition it runs the whole bound.
    HeadlessRun Run(float maxGameSeconds, const std::function<bool()>& done = {});
    // Exactly `frames` frames.
    HeadlessRun RunFrames(long long frames);

  private:
    World& world_;
};

}  // namespace cf
