/*
 * Drives a world with repeated fixed steps and reports the frames and game time that passed. Both
 * loops first create the scope object for the world and then call the optional hook ahead of each
 * step, so what the hook feeds is in place when that step runs.
 */
#include "platform/headless/headless_runner.h"

#include "platform/world.h"

namespace cf {

HeadlessRun HeadlessRunner::Run(float maxGameSeconds, const std::function<bool()>& done) {
    WorldScope scope(world_);
    HeadlessRun run;
    const Clock& clock = world_.clock();
    double start = clock.time, startUnscaled = clock.unscaledTime;
    for (;;) {
        if (done && done()) {
            run.reached = true;
            break;
        }
        // The slack of 1e-9 absorbs rounding: many small steps may sum to just under the bound,
        // which would cost an extra frame.
        bool gameBound = clock.time - start >= maxGameSeconds - 1e-9;
        // A frozen clock would never reach the bound: while frozen, real time counts instead.
        bool frozenBound =
            clock.timeScale == 0 && clock.unscaledTime - startUnscaled >= maxGameSeconds - 1e-9;
        if (gameBound || frozenBound) break;
        if (beforeFrame) beforeFrame(world_);
        world_.Step(world_.fixedStep);
        ++run.frames;
    }
    run.gameSeconds = clock.time - start;
    return run;
}

HeadlessRun HeadlessRunner::RunFrames(long long frames) {
    WorldScope scope(world_);
    HeadlessRun run;
    double start = world_.clock().time;
    for (; run.frames < frames; ++run.frames) {
        if (beforeFrame) beforeFrame(world_);
        world_.Step(world_.fixedStep);
    }
    run.gameSeconds = world_.clock().time - start;
    run.reached = true;
    return run;
}

}  // namespace cf
