#pragma once
// The shaker: answers the message "BoosterActivate" of its button (on the same object). Once
// the board rests it shuffles the board by force and takes one shaker when the shuffle ends.
// A second press while a shake runs is ignored. The shake runs on the session, so that the bar
// hiding meanwhile (a turn of the screen) does not cut it short.

#include <string_view>

#include "platform/component.h"
#include "platform/routine.h"
#include "progress/item_ids.h"

namespace cf {

class BoosterShake : public Component {
  public:
    static constexpr const char* kItem = item::kShaker;
    static constexpr std::string_view kMessage = "BoosterActivate";

    // A shake is running.
    static bool& busy();

    void Activate();
    bool OnMessage(std::string_view name, const std::any& arg) override;
};

}  // namespace cf
