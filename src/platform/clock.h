#pragma once
// Game time, real time and the frame counter of one world. Game time is scaled by timeScale
// (0 freezes the game while interface animations, which use unscaled time, go on). One frame
// never counts for more than maximumDeltaTime, so a stall does not make chips jump.

namespace cf {

struct Clock {
    double time = 0;          // game seconds since the world started
    double unscaledTime = 0;  // real seconds since the world started
    float deltaTime = 0;      // game seconds of the last frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;  // frames started so far; the first frame is frame 1

    // Called by the world at the start of a frame of `realSeconds` wall time.
    void Advance(float realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        if (realSeconds > maximumDeltaTime) realSeconds = maximumDeltaTime;
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        unscaledTime += unscaledDeltaTime;
        time += deltaTime;
        ++frameCount;
    }
};

// The clock of the current world, under the names the game code uses.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
double timeExact();
double unscaledTimeExact();
float timeScale();
void SetTimeScale(float scale);
float maximumDeltaTime();
long long frameCount();
}  // namespace Time

}  // namespace cf
