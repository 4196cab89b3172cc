/*
 * Runs the layers of jelly in one cell. Configure or ConfigureLike sets the starting level, Start
 * finds the renderer and animations and shows it, and JellyCrush takes layers off until
 * DestroyingRoutine removes the object. `destroying` makes hits during that ending harmless.
 */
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
    settings_.Set(ReadLayers(p, "expected a list of colours, one per layer"));
    level = settings_->level;
}

void Jelly::ConfigureLike(const Component& configured) {
    settings_.ShareFrom(static_cast<const Jelly&>(configured).settings_);
    // The settings are shared between jellies, but the level is a copy, so hits on one cell leave
    // the others alone.
    level = settings_->level;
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
            // A draw of 0.25 on a two-second clip starts it at 0.5 seconds.
            idle->SetTime(clip, fx.Range(0.0f, 1.0f) * idle->Length(clip));
        }
}

void Jelly::ShowLevel() {
    const std::vector<Color>& sprites = settings().sprites;
    // Level 1 uses the first colour; a level without a colour keeps the current one.
    if (sr && level >= 1 && level <= static_cast<int>(sprites.size()))
        sr->SetColor(sprites[level - 1]);
    ShowLevelLooks(gameObject(), level);
}

void Jelly::JellyCrush() {
    if (destroying) return;  // already on its way out: no second effect
    // A jelly of level 3 drops to 2, then 1, and the third hit destroys it.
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
    SpawnEffect(settings().crush_effect, gameObject().position());
    ShowLevelLooks(gameObject(), 0);
    Ref<Animation> a = anim;
    bool playing = a && a->Play("BlockDestroy");
    // Ends at once if the clip did not start or the animation is gone.
    while (playing && a && a->IsPlaying("BlockDestroy"))
        co_await NextFrame();
    world().Destroy(&gameObject());
}

int Jelly::GetPotention(const Slot* slot) {
    return slot && slot->jelly ? 100 : 0;
}

}  // namespace cf
