#include "progress/live_system_assistant.h"

#include <algorithm>
#include <cstdio>

#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "progress/progress_timings.h"
#include "ui/item_counter.h"

namespace cf {

void LiveSystemAssistant::Start() {
    StartRoutine(LiveSystemRoutine());
}

Routine LiveSystemAssistant::LiveSystemRoutine() {
    for (;;) {
        // The profile appears on its owner's first frame; a reset replaces it, so it is looked
        // up afresh at every tick.
        while (!ProfileAssistant::Profile())
            co_await NextFrame();
        CatchUp();
        co_await WaitSeconds(progress_timing::kLivesTick);
    }
}

void LiveSystemAssistant::CatchUp() {
    UserProfile& profile = *ProfileAssistant::Profile();
    const Ticks now = world().wallClock().LocalNow();
    const int lives = profile[item::kLive];
    // Every due time that has passed gives a life, counted from the stored due time (not from
    // now), up to the limit. Counted at once rather than one by one: a long-gone player with a
    // due time of 0 ticks would otherwise loop through every half hour since year 1.
    if (lives < lives_limit && profile.next_live_time.ticks <= now) {
        const Ticks due = profile.next_live_time.ticks;
        const long long passed = (now - due) / refilling_time + 1;
        const long long gained =
            std::min<long long>(passed, static_cast<long long>(lives_limit) - lives);
        profile[item::kLive] = lives + static_cast<int>(gained);
        profile.next_live_time = DateTime::Local(due + gained * refilling_time);
        ItemCounter::RefreshAll();
    }
    if (profile[item::kLive] >= lives_limit)
        profile.next_live_time = DateTime::Local(now + refilling_time);
}

std::string LiveSystemAssistant::TimerText(Ticks left) {
    if (left <= 0) return "00:00";
    const long long seconds = left / kTicksPerSecond;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", seconds / 60 % 60, seconds % 60);
    return buf;
}

std::string LiveSystemAssistant::NextLiveTimerText() {
    const UserProfile* profile = ProfileAssistant::Profile();
    if (!profile) return "00:00";
    return TimerText(profile->next_live_time.ticks - World::Current().wallClock().LocalNow());
}

}  // namespace cf
