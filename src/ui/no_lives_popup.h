#pragma once
// The "没有生命了" popup, shown in place of the level popup when a level is chosen with no life
// left. It stands only while the player has none: once a life comes (bought on it, from its
// video, or regenerated while it waits) the player goes on to the popup of the level chosen, as
// choosing the level with a life does. A message shown over it (the video's reward) is read
// and closed first.

#include "platform/component.h"

namespace cf {

class NoLivesPopup : public Component {
  public:
    static constexpr const char* kPage = "NotEnoughLives";

  protected:
    void Update() override;
};

}  // namespace cf
