#pragma once
// The booster bar: shows only the buttons among its children whose limitation mask holds the
// limit of the level in play (moves or time), each time the bar is shown.

#include <utility>
#include <vector>

#include "board/level_profile.h"
#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class SceneObject;

class BoosterList : public Component {
  public:
    // One pair per entry of each button's mask: a button for both limits appears twice, one
    // with an empty mask never.
    std::vector<std::pair<Limitation, Ref<SceneObject>>> boosters;

    void Initialize();
    // Without a level chosen, nothing changes.
    void Refresh();

  protected:
    void Awake() override { Initialize(); }
    void OnEnable() override { Refresh(); }
};

}  // namespace cf
