#pragma once
// A text that shows the player's count of one inventory item. Every counter follows the
// notification ItemCounter::refresh(), which ItemCounter::RefreshAll() raises after a change of
// counts that must show at once (a regenerated life, a purchase, a reward, a profile reset).

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "ui/ui_assistant.h"

namespace cf {

class TextRenderer;

class ItemCounter : public Component {
  public:
    static Notification<>& refresh();
    static void RefreshAll();

    std::string itemID;

    // Shows the count in decimal on the text of this object, "0" while there is no profile.
    void Refresh();
    // Reads "itemID".
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    Ref<TextRenderer> label_;
};

}  // namespace cf
