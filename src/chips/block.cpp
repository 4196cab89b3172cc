/*
 * Wears a slot-filling blocker down by one level per accepted hit. Initialize switches the slot's
 * gravity off and records the current event, so an unforced hit in the event that made the block
 * is ignored. BlockCrush then either redraws the block at its lower level or, at zero, frees the
 * slot at once and leaves the object to a routine that plays out the burst.
 */
#include "chips/block.h"

#include "board/slot.h"
#include "board/slot_gravity.h"
#include "chips/effects.h"
#include "chips/level_looks.h"
#include "platform/animation.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

void Block::Configure(const Props& p) {
    settings_.Set(ReadLayers(p, "expected a list of colours, one per level"));
    level = settings_->level;
}

void Block::ConfigureLike(const Component& configured) {
    // The cast is unchecked: the argument must be a Block.
    settings_.ShareFrom(static_cast<const Block&>(configured).settings_);
    level = settings_->level;
}

void Block::Initialize() {
    if (slot) {
        slot->gravity = false;
        slot->ContentsChanged();
    }
    sr = GetComponent<SpriteRenderer>();
    TakeHit();
    ShowLevel();
    anim = GetComponent<Animation>();
}

void Block::ShowLevel() {
    const std::vector<Color>& sprites = settings().sprites;
    // Levels count from 1 and colours from 0, so level 3 takes sprites[2]; a level without a
    // colour leaves the tile as it is.
    if (sr && level >= 1 && level <= static_cast<int>(sprites.size()))
        sr->SetColor(sprites[level - 1]);
    ShowLevelLooks(gameObject(), level);
}

void Block::BlockCrush(bool force) {
    if (destroying || HitAlreadyTaken(force)) return;
    TakeHit();
    --level;
    ShowInField(level);
    if (level <= 0) {
        if (Slot* s = slot.get()) {
            s->gravity = true;
            s->ContentsChanged();
            s->SetScore(1);
            // The object outlives this call while its clip plays, so the slot must forget it here.
            if (s->block == this) s->block.reset();
        }
        SlotGravity::Reshading();
        StartRoutine(DestroyingRoutine());
        return;
    }
    if (anim) anim->Play("BlockCrush");
    AudioAssistant::Shot("BlockHit");
    ShowLevel();
}

Routine Block::DestroyingRoutine() {
    destroying = true;
    SpawnEffect(settings().crush_effect, gameObject().position());
    ShowLevelLooks(gameObject(), 0);  // the tile alone bursts
    Ref<Animation> a = anim;
    bool playing = a && a->Play("BlockDestroy");
    AudioAssistant::Shot("BlockCrush");
    // The animation is tested again after each frame, since it may go during the wait.
    while (playing && a && a->IsPlaying("BlockDestroy"))
        co_await NextFrame();
    world().Destroy(&gameObject());
}

}  // namespace cf
