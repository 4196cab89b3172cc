#include "chips/chip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "board/level_profile.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "board/utils.h"
#include "chips/block_interface.h"
#include "chips/chip_behaviour.h"
#include "chips/jelly.h"
#include "chips/sugar_chip.h"
#include "platform/animation.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/score_bubble.h"

namespace cf {

namespace {

// How far a chip on its way out sinks in the drawing order of its layer. Looks only.
constexpr int kDyingOrder = 100;

void DrawUnderLiveChips(SceneObject& chip) {
    for (Renderer* r : chip.GetComponentsInChildren<Renderer>(true))
        r->SetSortingOrder(r->sortingOrder() - kDyingOrder);
}

}  // namespace

const std::array<Color, 6> Chip::colors = {Color{0.75f, 0.3f, 0.3f},  Color{0.3f, 0.75f, 0.3f},
                                           Color{0.3f, 0.5f, 0.75f},  Color{0.75f, 0.75f, 0.3f},
                                           Color{0.75f, 0.3f, 0.75f}, Color{0.75f, 0.6f, 0.3f}};

const char* Chip::ColorName(int id) {
    return id >= 0 && id <= 5 ? chipTypes[id] : "";
}

void Chip::Configure(const Props& p) {
    p.CheckKnown({"id", "powerId", "destroyable", "can_move"});
    Settings s;
    s.id = p.Int("id", s.id);
    s.powerId = p.Int("powerId", s.powerId);
    s.destroyable = p.Bool("destroyable", s.destroyable);
    s.can_move = p.Bool("can_move", s.can_move);
    settings_.Set(s);
    Apply();
}

void Chip::ConfigureLike(const Component& configured) {
    settings_.ShareFrom(static_cast<const Chip&>(configured).settings_);
    Apply();
}

void Chip::Apply() {
    const Settings& s = *settings_;
    id = s.id;
    powerId = s.powerId;
    destroyable = s.destroyable;
    can_move = s.can_move;
}

void Chip::Awake() {
    WakeWhenMoved();
    velocity = 1;
    anim = GetComponent<Animation>();
    move = true;
    SetGravity(true);
    behaviour();
}

void Chip::OnDisable() {
    SetGravity(false);
}

void Chip::OnDestroy() {
    // Its cell reads as empty from now on: the falling rules around it look again.
    if (SlotForChip* holder = parentSlot.get(); holder && holder->chip == this)
        if (Slot* s = holder->slot.get()) s->ContentsChanged();
}

void Chip::SetGravity(bool value) {
    if (value == mGravity) return;
    mGravity = value;
    // Also called from OnDisable while the world ends, when the session may have gone first.
    SessionAssistant* s = SessionAssistant::main();
    if (!s) return;
    if (value) {
        ++s->gravity;
        gravityEpoch_ = s->counterEpoch;
    } else if (gravityEpoch_ == s->counterEpoch) {
        --s->gravity;
    }
}

ChipBehaviour* Chip::behaviour() const {
    if (!behaviour_) behaviour_ = GetComponent<ChipBehaviour>();
    return behaviour_.get();
}

Slot* Chip::slot() const {
    SlotForChip* holder = parentSlot.get();
    return holder ? holder->slot.get() : nullptr;
}

void Chip::DestroyChip() {
    if (!destroyable || destroying) return;
    if (Slot* s = slot(); s && s->block) {
        s->block->BlockCrush(false);
        return;
    }
    destroying = true;
    if (ChipBehaviour* b = behaviour()) b->StartRoutine(b->DestroyChipFunction());
}

void Chip::HideChip(bool collection) {
    if (destroying) return;
    destroying = true;
    if (collection && IsColored()) SessionAssistant::main()->countOfEachTargetCount[id] -= 1;
    ParentRemove();
    StartRoutine(HidingRoutine());
}

Routine Chip::HidingRoutine() {
    co_await MinimizingRoutine();
    world().Destroy(&gameObject());
}

void Chip::Minimize() {
    StartRoutine(MinimizingRoutine());
}

Routine Chip::MinimizingRoutine() {
    for (;;) {
        Vec3 s = gameObject().localScale();
        float step = 6 * Time::deltaTime();
        s = {MoveTowards(s.x, 0, step), MoveTowards(s.y, 0, step), MoveTowards(s.z, 0, step)};
        gameObject().SetLocalScale(s);
        if (s.x == 0) co_return;
        co_await NextFrame();
    }
}

void Chip::SetScore(float s) {
    int points = SessionAssistant::ScorePoints(s);
    SessionAssistant::main()->score += points;
    ScoreBubble::Bubbling(points, gameObject().position(), id);
}

void Chip::Flashing(int eventCount) {
    StartRoutine(FlashingUntil(eventCount));
}

Routine Chip::FlashingUntil(int eventCount) {
    // Plain loops rather than WaitWhile: g++ 12 destroys a lambda temporary inside a co_await
    // expression twice, which breaks a captured Ref.
    Ref<Animation> clip = anim;
    if (!clip || !clip->Play("Flashing")) co_return;
    // Asked every frame of the flash: the session is held, not looked up each time.
    ServiceHandle<SessionAssistant> session;
    auto sameEvent = [&session, eventCount] {
        return Require(session.get(), "SessionAssistant").eventCount == eventCount;
    };
    while (sameEvent())
        co_await NextFrame();
    // The flash finishes its cycle.
    for (;;) {
        if (!clip) co_return;
        float length = clip->Length("Flashing");
        // A flash of a few rounds may have ended by itself.
        if (length <= 0 || !clip->IsPlaying("Flashing") ||
            std::fmod(clip->Time("Flashing"), length) <= 0.1f)
            break;
        co_await NextFrame();
    }
    clip->SetTime("Flashing", 0);
    co_await NextFrame();
    if (clip) clip->Stop("Flashing");
}

void Chip::ParentRemove() {
    if (SlotForChip* holder = parentSlot.get()) {
        if (holder->chip == this) holder->chip.reset();
        parentSlot.reset();
        // Its slot may take a falling chip now, which draws over what is left of this one.
        if (destroying) DrawUnderLiveChips(gameObject());
        Wake();
        if (Slot* s = holder->slot.get()) s->ContentsChanged();
    }
}

bool Chip::IsMatcheble() const {
    if (id < 0 || destroying) return false;
    return IsMatcheble(SessionAssistant::main());
}

bool Chip::IsMatcheble(const SessionAssistant* session) const {
    if (id < 0 || destroying) return false;
    if (Require(session, "SessionAssistant").gravity == 0) return true;
    Slot* s = slot();
    if (!s) return false;
    if (move || gameObject().position() != s->gameObject().position() || velocity != 0 ||
        chipType == "SugarChip")
        return false;
    // A neighbour that is about to take a falling chip.
    for (Side side : Utils::straightSides) {
        Slot* n = (*s)[side];
        if (n && n->gravity && !n->GetShadow() && !n->GetChip()) return false;
    }
    return true;
}

std::vector<Chip*>& Chip::GetDangeredChips(std::vector<Chip*>& stack) {
    if (std::find(stack.begin(), stack.end(), this) != stack.end()) return stack;
    if (powerId == 0) stack.push_back(this);
    if (powerId >= 1 && powerId <= 5)
        if (ChipBehaviour* b = behaviour()) b->GetDangeredChips(stack);
    return stack;
}

int Chip::GetPotencial(int powerId) {
    switch (powerId) {
        case 0:
            return 1;
        case 1:
            return 7;
        case 2:
            return 12;
        case 3:
            return 12;
        case 4:
            return 30;
        default:
            return 0;
    }
}

namespace {

// Straight neighbours of the chip's slot that carry a blocker.
int BlockedNeighbours(const Chip& c) {
    Slot* s = c.slot();
    if (!s) return 0;
    int n = 0;
    for (Side side : Utils::straightSides)
        if (Slot* near = (*s)[side]; near && near->block) ++n;
    return n;
}

// Sugar drops stacked upstream of the chip's slot, and whether the chip's way down reaches a
// sugar-drop exit. Both walks stop at a slot already visited: gravity and falling directions
// may form a loop on unusual layouts.
int SugarValue(const Chip& c) {
    Slot* start = c.slot();
    if (!start) return 0;
    int drops = 0;
    std::set<const Slot*> seen{start};
    for (Slot* s = start;;) {
        SlotGravity* g = s->slotGravity.get();
        Slot* next = g ? (*s)[g->fallingDirection] : nullptr;
        if (!next || !next->GetChip() || !seen.insert(next).second) break;
        if (next->GetChip()->chipType == "SugarChip") ++drops;
        s = next;
    }
    if (drops <= 0) return 0;
    int value = 10 * drops;
    seen = {};
    for (Slot* s = start; s && seen.insert(s).second;) {
        if (s->sugarDropSlot) return value + 100;
        SlotGravity* g = s->slotGravity.get();
        s = g ? (*s)[g->gravityDirection] : nullptr;
    }
    return value;
}

// What one endangered chip adds to a potential under the level's goal.
int Endangered(const Chip& d, FieldTarget target, const SessionAssistant& session) {
    switch (target) {
        case FieldTarget::None:
            return Chip::GetPotencial(d.powerId) + 10 * BlockedNeighbours(d);
        case FieldTarget::Jelly:
            if (Slot* s = d.slot()) return Jelly::GetPotention(s) + 5 * BlockedNeighbours(d);
            return 0;
        case FieldTarget::Block:
            return 10 * BlockedNeighbours(d);
        case FieldTarget::Color:
            return d.IsColored() && session.countOfEachTargetCount[d.id] > 0 ? 10 : 0;
        case FieldTarget::SugarDrop:
            return d.chipType != "SugarChip" ? SugarValue(d) : 0;
    }
    return 0;
}

}  // namespace

int Chip::GetPotencial() {
    // A plain chip endangers itself alone (the analyses ask this of every chip they match).
    std::vector<Chip*> dangered;
    if (powerId != 0) {
        dangered.reserve(8);
        GetDangeredChips(dangered);
    }
    const FieldTarget target = LevelProfile::InPlay().target;
    const SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    if (powerId == 0) return 1 + Endangered(*this, target, session);
    int potential = 1;
    for (const Chip* d : dangered)
        potential += Endangered(*d, target, session);
    return potential;
}

void Chip::OnHit() {
    AudioAssistant::Shot("ChipHit");
}

}  // namespace cf
