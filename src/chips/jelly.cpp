#include "chips/jelly.h"

#include "board/slot.h"
#include "chips/effects.h"
#include "chips/level_looks.h"
#include "platform/animation.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "ui/audio_assistant.h"

namespace cf {

void Jelly::Configure(const Props& p) {
    p.CheckKnown({"level", "sprites", "crush_effect"});
    level = p.Int("level", level);
    crush_effect = p.String("crush_effect", crush_effect);
    if (p.Has("sprites"))
        sprites = p.Colours("sprites", "expected a list of colours, one per layer");
}

void Jelly::Start() {
    sr = GetComponent<SpriteRenderer>();
    anim = GetComponent<Animation>();
    ShowLevel();
    // The idle wobble of each cell runs at its own speed and phase.
    for (SceneObject* child : gameObject().children())
        if (Animation* idle = child->GetComponent<Animation>()) {
            const std::string& clip = idle->defaultClip();
            if (clip.empty()) continue;
            Random& fx = world().fxRandom();
            idle->SetSpeed(clip, fx.Range(0.4f, 0.8f));
            idle->SetTime(clip, fx.Range(0.0f, 1.0f) * idle->Length(clip));
        }
}

void Jelly::ShowLevel() {
    if (sr && level >= 1 && level <= static_cast<int>(sprites.size()))
        sr->SetColor(sprites[level - 1]);
    ShowLevelLooks(gameObject(), level);
}

void Jelly::JellyCrush() {
    if (destroying) return;  // already on its way out: no second effect
    if (level <= 1) {
        AudioAssistant::Shot("JellyCrush");
        StartRoutine(DestroyingRoutine());
        return;
    }
    --level;
    if (anim) anim->Play("JellyCrush");
    AudioAssistant::Shot("JellyrHit");
    ShowLevel();
}

Routine Jelly::DestroyingRoutine() {
    destroying = true;
    SpawnEffect(crush_effect, gameObject().position());
    ShowLevelLooks(gameObject(), 0);
    Ref<Animation> a = anim;
    bool playing = a && a->Play("BlockDestroy");
    while (playing && a && a->IsPlaying("BlockDestroy"))
        co_await NextFrame();
    world().Destroy(&gameObject());
}

int Jelly::GetPotention(const Slot* slot) {
    return slot && slot->jelly ? 100 : 0;
}

}  // namespace cf
