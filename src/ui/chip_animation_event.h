#pragma once
// Hooks that animation clips of chip objects call: switch to another clip, or remove the chip's
// object. Also answers the messages "PlayAnimation" (with the clip name) and "DestroySelf".

#include <string>

#include "platform/component.h"

namespace cf {

class ChipAnimationEvent : public Component {
  public:
    void PlayAnimation(const std::string& clip);
    void DestroySelf();
    bool OnMessage(std::string_view name, const std::any& arg) override;
};

}  // namespace cf
