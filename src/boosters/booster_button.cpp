/*
 * Answers a click on a booster according to the player's stock of its item. Configure reads and
 * checks the settings, Awake connects the Button to OnClick, and OnClick sends a message, opens
 * the configured page or falls back to the store. The selected id and the press notification live
 * in the World, shared by its booster buttons.
 */
#include "boosters/booster_button.h"

#include "platform/props.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"
#include "ui/masks.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
struct BoosterButtonStatics {
    std::string boosterSelectedId;
    Notification<std::string> onPress;
};

void ShowPage(const std::string& name) {
    UIAssistant::main()->ShowPage(name);
}
}  // namespace

std::string& BoosterButton::boosterSelectedId() {
    return World::Current().Get<BoosterButtonStatics>().boosterSelectedId;
}

Notification<std::string>& BoosterButton::onPress() {
    return World::Current().Get<BoosterButtonStatics>().onPress;
}

void BoosterButton::Configure(const Props& p) {
    p.CheckKnown({"boosterItemId", "buttonType", "value", "limitationMask"});
    boosterItemId = p.String("boosterItemId", boosterItemId);
    value = p.String("value", value);
    if (p.Has("buttonType")) {
        const std::string t = p.String("buttonType", "");
        if (t == "Page")
            type = BoosterButtonType::Page;
        else if (t == "Message")
            type = BoosterButtonType::Message;
        else
            p.Fail("buttonType", "expected Page or Message");
    }
    limitationMask = ReadLimitations(p, "limitationMask");
    // Checked after the reads, so a value left empty by default fails just like one given empty.
    if (boosterItemId.empty()) p.Fail("boosterItemId", "names no inventory item");
    if (value.empty()) p.Fail("value", "names no page or message");
}

void BoosterButton::Awake() {
    if (Button* button = GetComponent<Button>()) {
        // The listener tests a Ref instead of relying on a bare this, so a click after the
        // component is gone does nothing.
        Ref<BoosterButton> self(this);
        button->AddListener([self] {
            if (self) self->OnClick();
        });
    }
}

void BoosterButton::OnClick() {
    if (!SessionAssistant::main()->CanIWait()) return;
    const UserProfile* profile = ProfileAssistant::Profile();
    if (profile && profile->Count(boosterItemId) > 0) {
        // Raised before the message or page, and only when the item is in stock.
        onPress().Raise(boosterItemId);
        if (type == BoosterButtonType::Message) {
            // This path leaves boosterSelectedId as it was; only the page paths set it.
            gameObject().SendMessage(value);
            return;
        }
        boosterSelectedId() = boosterItemId;
        ShowPage(value);
        return;
    }
    // Reached with no profile or a count of zero; the id is set before the page is shown.
    boosterSelectedId() = boosterItemId;
    ShowPage("Store");
}

}  // namespace cf
