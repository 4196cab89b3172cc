/*
 * Lets an animation clip switch a chip object to another clip or destroy that object, by direct
 * call or by message; a message of another name returns false, as not handled.
 */
#include "ui/chip_animation_event.h"

#include "platform/animation.h"
#include "platform/world.h"

namespace cf {

void ChipAnimationEvent::PlayAnimation(const std::string& clip) {
    if (auto* anim = GetComponent<Animation>()) anim->CrossFade(clip, 0.2f);
}

void ChipAnimationEvent::DestroySelf() {
    world().Destroy(&gameObject());
}

bool ChipAnimationEvent::OnMessage(std::string_view name, const std::any& arg) {
    if (name == "PlayAnimation") {
        if (const auto* s = std::any_cast<std::string>(&arg)) PlayAnimation(*s);
        return true;
    }
    if (name == "DestroySelf") {
        DestroySelf();
        return true;
    }
    return false;
}

}  // namespace cf
