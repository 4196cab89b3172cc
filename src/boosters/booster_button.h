#pragma once
// A button of the booster bar on the board page. Each stands for one inventory item. Pressed
// while the board rests, it opens the booster's own page (where the booster's action waits for
// a target) or sends a message to its own object (the shaker acts at once); with none of the
// item owned, the store opens with that item selected. The item is never taken here: each
// action takes it when its effect is applied.

#include <string>
#include <vector>

#include "board/level_profile.h"
#include "platform/component.h"
#include "platform/notification.h"

namespace cf {

enum class BoosterButtonType { Page = 0, Message = 1 };

class BoosterButton : public Component {
  public:
    // The item of the booster last chosen on the bar (or by a start-up toggle without stock);
    // the store and the booster pages show its name, description and picture.
    static std::string& boosterSelectedId();
    // A press the bar took with the item owned (its page opens, or the shaker acts), with the
    // item: what a record of the play keeps.
    static Notification<std::string>& onPress();

    std::string boosterItemId;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value;  // Page: the page to show; Message: the message to send
    std::vector<Limitation> limitationMask;

    // Ignored while the board is not at rest.
    void OnClick();

    // Reads "boosterItemId", "buttonType" ("Page" or "Message"; "type" names the component in a
    // template), "value" and "limitationMask" (limit kinds by name).
    void Configure(const Props& p) override;

  protected:
    // Routes the push button on the same object to OnClick.
    void Awake() override;
};

}  // namespace cf
