/*
 * Holds the session's setup and the state that the level's routines build on. Waking registers the
 * session as its world's current one and takes over the loaded rules; a reset clears the running
 * state for a new level. Other code here reads the level in play for its limit and goal, and the
 * update mirrors the activity counters to the debug panel.
 */
#include "session/session_assistant.h"

#include <algorithm>
#include <cmath>

#include "board/level_profile.h"
#include "platform/application_events.h"
#include "platform/world.h"
#include "session/animation_assistant.h"
#include "session/session_rules.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
// Kept per world, so sessions in separate worlds do not share a pointer or listeners.
struct SessionStatics {
    Ref<SessionAssistant> main;
    Notification<> onFieldRemoving;
};
}  // namespace

SessionAssistant* SessionAssistant::main() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<SessionStatics>().main.get() : nullptr;
}

Notification<>& SessionAssistant::onFieldRemoving() {
    return World::Current().Get<SessionStatics>().onFieldRemoving;
}

// For example, 0.25 gives 2.5 and so 2, while 0.75 gives 7.5 and so 8.
int SessionAssistant::ScorePoints(float s) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<float>(scoreC) * s));
}

void SessionAssistant::Awake() {
    world().Get<SessionStatics>().main = this;
    const SessionRules& rules = world().Get<SessionRules>();
    if (rules.loaded) {
        squareCombination = rules.squareCombination;
        combinations = rules.combinations;
        powerups = rules.powerups;
        mixes = rules.mixes;
    }
    // The sort is stable: rules of equal priority keep the order they were listed in.
    std::stable_sort(
        combinations.begin(), combinations.end(),
        [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; });

    // The callbacks hold a Ref and test it, so that a session already destroyed is left alone.
    Ref<SessionAssistant> self(this);
    // Leaving the application (or coming back) during play shows the pause page.
    ApplicationEvents::Of(world()).onPause.Subscribe(*this, [self](bool) {
        if (!self || !self->isPlaying()) return;
        // A board scene has no pages to show.
        if (UIAssistant* ui = UIAssistant::main()) ui->ShowPage("Pause");
    });
    // With the limit at zero and the target marked reached, the limit routine ends in a win and
    // skips the offer of more moves.
    world().debug().AddAction("Complete the level", [self] {
        if (!self || !self->isPlaying()) return;
        self->movesCount = 0;
        self->timeLeft = 0;
        self->ReachTarget();
        self->score = LevelProfile::InPlay().thirdStarScore;
    });
    world().debug().AddAction("Fail the level", [self] {
        if (!self || !self->isPlaying()) return;
        self->movesCount = 0;
        self->timeLeft = 0;
        self->FailLevel();
    });
}

void SessionAssistant::OnDestroy() {
    auto& m = world().Get<SessionStatics>().main;
    // Another session may have registered itself meanwhile; its entry must stay.
    if (m == this) m.reset();
}

// The shown values start at -1, so the first update writes even when the counters are 0.
void SessionAssistant::Update() {
    // Written when they change: the panel keeps the last value.
    if (matching == shownCounters_[0] && gravity == shownCounters_[1] &&
        animate == shownCounters_[2])
        return;
    shownCounters_ = {matching, gravity, animate};
    DebugRegistry& debug = world().debug();
    debug.SetValue("Session", "Matching", std::to_string(matching));
    debug.SetValue("Session", "Gravity", std::to_string(gravity));
    debug.SetValue("Session", "Animate", std::to_string(animate));
}

// With 12 of 30 moves left this gives 0.4. A zero limit gives 0 rather than a division by zero,
// and the goal check reads 0 as a spent limit.
float SessionAssistant::GetResource() const {
    const LevelProfile& level = LevelProfile::InPlay();
    switch (level.limitation) {
        case Limitation::Time:
            return level.duration > 0 ? timeLeft / static_cast<float>(level.duration) : 0;
        case Limitation::Moves:
            return level.moveCount > 0
                       ? static_cast<float>(movesCount) / static_cast<float>(level.moveCount)
                       : 0;
    }
    return 1;
}

std::string SessionAssistant::GetTargetModeName() const {
    // Also read by a label as the pages are built, before a level is chosen.
    auto level = LevelProfile::main();
    FieldTarget target = level ? level->target : FieldTarget::None;
    switch (target) {
        case FieldTarget::None:
            return "目标分数";
        case FieldTarget::Jelly:
            return "果冻粉碎";
        case FieldTarget::Block:
            return "粉碎冰块";
        case FieldTarget::Color:
            return "颜色集合";
        case FieldTarget::SugarDrop:
            return "糖果消除";
    }
    return "Unknown";
}

const PowerUps* SessionAssistant::FindPowerup(const std::string& name) const {
    for (const auto& p : powerups)
        if (p.name == name) return &p;
    return nullptr;
}

void SessionAssistant::Reset() {
    SessionAssistant* s = main();
    if (!s) return;
    auto level = LevelProfile::main();
    ++s->counterEpoch;
    s->animate = s->gravity = s->matching = s->stars = 0;
    // A zero movement id keeps the match driver waiting until the first movement.
    s->eventCount = s->lastMovementId = s->swapEvent = s->score = 0;
    s->firstChipGeneration = true;
    // Set directly, not through EnterPhase, so a reset works from whatever phase the last level
    // ended in.
    s->phase_ = LevelPhase::Idle;
    s->shuffle_ = BoardShuffle::None;
    s->movesCount = level ? level->moveCount : 0;
    s->timeLeft = level ? static_cast<float>(level->duration) : 0;
    s->countOfEachTargetCount = {};
    s->shuffleRunAttempts = 0;
    s->shuffleRunEvent = -1;
    // The win sequence switches this off, so a new level has to switch it back on.
    AnimationAssistant::main()->iteraction = true;
}

}  // namespace cf
