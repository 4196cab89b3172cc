// The end of a level: setting off what is left on a won board, recording the result in the
// profile and showing the win or lose page; and the weeds' growth during play.

#include <algorithm>
#include <cmath>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "chips/chip_behaviour.h"
#include "chips/ladybird.h"
#include "chips/weed.h"
#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"
#include "session/session_timings.h"
#include "ui/audio_assistant.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
// A board scene (the lookahead's copies, board tests) ends a level without the interface and the
// profile: those are the game scene's.
void ShowPage(const std::string& name) {
    if (UIAssistant* ui = UIAssistant::main()) ui->ShowPage(name);
}
void HideField() {
    if (GameCamera* camera = GameCamera::main()) camera->HideField();
}
}  // namespace

bool SessionAssistant::AtRestAndLanded() const {
    return CanIWait() && Ladybird::InFlight() == 0;
}

std::vector<Chip*> SessionAssistant::FindPowerups() {
    std::vector<Chip*> found;
    for (IBomb* bomb : world().FindAll<IBomb>())
        if (Chip* c = bomb->chip.get()) found.push_back(c);
    return found;
}

Routine SessionAssistant::CollapseAllPowerups() {
    co_await Utils::WaitFor([this] { return AtRestAndLanded(); }, session_timing::kCollapseRest);
    // A powerup that turns the request down without anything to show for it (an ultra colour
    // bomb on a board without plain chips) is not asked again until another one has gone off:
    // asking it for ever would keep the level from ending.
    std::vector<Ref<Chip>> declined;
    auto isDeclined = [&declined](const Chip* c) {
        return std::any_of(declined.begin(), declined.end(),
                           [c](const Ref<Chip>& d) { return d.get() == c; });
    };
    // Cascades make new powerups as the old ones go off; on a board of few colours they can
    // outpace them for ever. Past this much game time what is left stays where it is.
    const double until = Time::time() + kCollapseSeconds;
    for (;;) {
        std::vector<Chip*> found = FindPowerups();
        if (found.empty() || Time::time() > until) break;
        std::vector<Chip*> waiting;
        bool going = false;
        for (Chip* c : found) {
            going |= c->destroying;
            if (!c->destroying && !isDeclined(c)) waiting.push_back(c);
        }
        if (!waiting.empty()) {
            EventCounter();
            Chip* c = waiting[static_cast<size_t>(
                world().random().Range(0, static_cast<int>(waiting.size()) - 1))];
            Ref<Chip> picked(c);
            Slot* s = c->slot();
            const bool blocked = s && s->block;  // the hit went to its blocker: progress
            c->DestroyChip();
            if (picked && !picked->destroying && !blocked)
                declined.push_back(picked);
            else
                declined.clear();
        } else if (!going) {
            break;  // only powerups that will not go off are left
        }
        co_await Utils::WaitFor([this] { return AtRestAndLanded(); },
                                session_timing::kCollapseRest);
    }
    co_await Utils::WaitFor([this] { return AtRestAndLanded(); }, session_timing::kCollapseRest);
}

// Each move left, and each three seconds left (rounded up), becomes a bomb on a random plain
// chip, at most eight at a time, each batch set off before the next; the counters count down
// as the bombs are placed.
Routine SessionAssistant::BurnLastMovesToPowerups() {
    co_await CollapseAllPowerups();
    int remaining = 0;
    switch (LevelProfile::InPlay().limitation) {
        case Limitation::Moves:
            remaining = movesCount;
            break;
        case Limitation::Time:
            remaining = static_cast<int>(std::ceil(timeLeft / 3));
            break;
    }
    while (remaining > 0) {
        const int batch = std::min(remaining, 8);
        for (int i = 0; i < batch; ++i) {
            remaining -= 1;
            movesCount -= 1;
            timeLeft = std::max(timeLeft - 3, 0.0f);
            const char* bomb = world().random().Range(0, 1) == 0 ? "SimpleBomb" : "CrossBomb";
            FieldAssistant::main()->AddPowerup(bomb);
            co_await WaitSeconds(session_timing::kLeftoverBombStep);
        }
        co_await Utils::WaitFor([this] { return AtRestAndLanded(); },
                                session_timing::kCollapseRest);
        co_await CollapseAllPowerups();
    }
}

Routine SessionAssistant::YouWin() {
    AudioAssistant::Shot("YouWin");
    world().prefs().SetInt("FirstPass", 1);
    EnterPhase(LevelPhase::WinRecorded);
    const int level = LevelProfile::InPlay().level;
    if (UserProfile* profile = ProfileAssistant::Profile()) {
        (*profile)[item::kLive] += 1;  // the life taken at the start comes back
        if (profile->current_level == level && Level::Get(level + 1)) profile->current_level += 1;
        profile->SetScore(level, score);
    }
    HideField();
    co_await NextFrame();
    while (CPanel::uiAnimation() > 0)
        co_await NextFrame();
    co_await NextFrame();
    ShowPage("YouWin");
    if (ProfileAssistant* p = ProfileAssistant::main()) p->TryToSaveProfile("YouWin");
    EnterPhase(LevelPhase::Won);
}

void SessionAssistant::ShowYouWinPopup() {
    const int level = LevelProfile::InPlay().level;
    UserProfile* profile = ProfileAssistant::Profile();
    if (!profile || profile->GetScore(level) >= score) {
        ShowPage("YouWin");
        return;
    }
    profile->SetScore(level, score);
    ShowPage("YouWinBestScore");
}

void SessionAssistant::ShowLosePopup() {
    AudioAssistant::Shot("YouLose");
    EnterPhase(LevelPhase::Lost);
    HideField();
    ShowPage("YouLose");
}

// The growth step waits for a player swap made since the previous step, held for 0.1 s, and
// then for the board to rest; the swaps since the last weed hit then become new weeds. So each
// move in which no weed was hit grows one weed, once its cascade has settled.
Routine SessionAssistant::IllnessRoutine() {
    Weed::lastWeedCrush() = swapEvent;
    Weed::seed() = 0;
    co_await WaitSeconds(session_timing::kWeedStart);
    if (Weed::all().empty()) co_return;
    int grownAt = swapEvent;
    for (;;) {
        co_await Utils::WaitFor([this, &grownAt] { return swapEvent > grownAt; },
                                session_timing::kWeedSwapHold);
        co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kWeedRest);
        grownAt = swapEvent;
        if (Weed::lastWeedCrush() < swapEvent) {
            Weed::seed() += swapEvent - Weed::lastWeedCrush();
            Weed::lastWeedCrush() = swapEvent;
        }
        Weed::Grow();
        if (Weed::all().empty()) co_return;
    }
}

}  // namespace cf
