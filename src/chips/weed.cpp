/*
 * Runs the life of weeds and their spreading, on a list and two counters held per world.
 * Initialize closes the slot to gravity and lists the weed; BlockCrush takes the hit and starts
 * DestroyingRoutine, which opens the slot again; OnDestroy takes the weed off the list. Grow
 * spends `seed` on new weeds beside the listed ones.
 */
#include "chips/weed.h"

#include <algorithm>

#include "board/content_assistant.h"
#include "board/slot.h"
#include "board/slot_gravity.h"
#include "board/utils.h"
#include "chips/chip.h"
#include "chips/effects.h"
#include "platform/animation.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"

namespace cf {

namespace {
struct WeedStatics {
    std::vector<Ref<Weed>> all;
    int seed = 0;
    int lastWeedCrush = 0;
};
WeedStatics& Statics() {
    return World::Current().Get<WeedStatics>();
}
}  // namespace

std::vector<Ref<Weed>>& Weed::all() {
    return Statics().all;
}
int& Weed::seed() {
    return Statics().seed;
}
int& Weed::lastWeedCrush() {
    return Statics().lastWeedCrush;
}

void Weed::Configure(const Props& p) {
    p.CheckKnown({"crush_effect"});
    settings_.Set({p.String("crush_effect", "")});
}

void Weed::ConfigureLike(const Component& configured) {
    // The cast is unchecked, so the caller must pass a Weed.
    settings_.ShareFrom(static_cast<const Weed&>(configured).settings_);
}

void Weed::Initialize() {
    if (slot) {
        slot->gravity = false;
        slot->ContentsChanged();
    }
    TakeHit();
    ShowInField(kBlockCode);
    anim = GetComponent<Animation>();
    auto& list = all();
    // The search keeps a second Initialize from listing the weed twice, which would also list its
    // neighbours twice in Grow.
    if (std::find(list.begin(), list.end(), Ref<Weed>(this)) == list.end()) list.emplace_back(this);
}

void Weed::OnDestroy() {
    auto& list = all();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Weed>& w) { return !w || w == this; }),
               list.end());
}

void Weed::BlockCrush(bool force) {
    // `destroying` turns away hits that arrive while the end animation still plays.
    if (destroying || HitAlreadyTaken(force)) return;
    lastWeedCrush() = SessionAssistant::main()->swapEvent;
    TakeHit();
    if (Slot* s = slot.get()) s->SetScore(1);
    StartRoutine(DestroyingRoutine());
}

Routine Weed::DestroyingRoutine() {
    destroying = true;
    SpawnEffect(settings().crush_effect, gameObject().position());
    AudioAssistant::Shot("WeedCrush");
    Ref<Animation> a = anim;
    bool playing = a && a->Play("JellyDestroy");
    while (playing && a && a->IsPlaying("JellyDestroy"))
        co_await NextFrame();
    if (Slot* s = slot.get()) {
        s->gravity = true;
        s->ContentsChanged();
        // Cleared only if the slot still holds this weed, so that another block set there
        // meanwhile stays.
        if (s->block == this) s->block.reset();
    }
    ShowInField(0);
    SlotGravity::Reshading();
    world().Destroy(&gameObject());
}

void Weed::Grow() {
    // Candidates are gathered before anything grows, so a weed made in this call does not spread
    // further in it. Empty slots qualify; slots with a block or a sugar drop do not. A slot beside
    // two weeds is listed twice and is likelier to be drawn.
    std::vector<Slot*> candidates;
    for (const Ref<Weed>& w : all()) {
        Slot* s = w ? w->slot.get() : nullptr;
        if (!s) continue;
        for (Side side : Utils::straightSides) {
            Slot* n = (*s)[side];
            if (!n || n->block) continue;
            Chip* c = n->GetChip();
            if (!c || c->chipType != "SugarChip") candidates.push_back(n);
        }
    }
    Random& random = World::Current().random();
    while (seed() >= 1 && !candidates.empty()) {
        int i = random.Range(0, static_cast<int>(candidates.size()) - 1);
        Slot* s = candidates[i];
        candidates.erase(candidates.begin() + i);
        // A slot picked once may still be listed through another weed.
        if (s->block) continue;
        if (Chip* c = s->GetChip()) c->HideChip(false);
        SceneObject& o = ContentAssistant::GetItemOf("Weed", s->gameObject().position());
        o.SetName("New_Weed");
        o.SetParent(&s->gameObject(), true);
        Weed* weed = o.GetComponent<Weed>();
        if (!weed) throw DataError("content: template 'Weed' has no Weed component");
        // Slot and weed must know each other before Initialize, which stops the gravity through
        // `slot`.
        s->block = weed;
        weed->slot = s;
        AudioAssistant::Shot("WeedCreate");
        weed->Initialize();
        // Only a planted weed uses up a seed: with 3 seeds and two free slots, two weeds grow and
        // one seed is left for a later call.
        --seed();
    }
}

}  // namespace cf
