/*
 * Forwards each call to the clock of the current world and keeps no state of its own.
 */
#include "platform/clock.h"

#include "platform/world.h"

namespace cf::Time {

float deltaTime() {
    return World::Current().clock().deltaTime;
}
float unscaledDeltaTime() {
    return World::Current().clock().unscaledDeltaTime;
}
float time() {
    // The clock sums in double and is narrowed only on the way out.
    return static_cast<float>(World::Current().clock().time);
}
float unscaledTime() {
    return static_cast<float>(World::Current().clock().unscaledTime);
}
double timeExact() {
    return World::Current().clock().time;
}
double unscaledTimeExact() {
    return World::Current().clock().unscaledTime;
}
float timeScale() {
    return World::Current().clock().timeScale;
}
void SetTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stop but not run backwards. It takes effect at
    // the next Advance.
    World::Current().clock().timeScale = scale < 0 ? 0 : scale;
}
float maximumDeltaTime() {
    return World::Current().clock().maximumDeltaTime;
}
long long frameCount() {
    return World::Current().clock().frameCount;
}

}  // namespace cf::Time
