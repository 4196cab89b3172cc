/*
 * Writes the profile's count of one item into the text on the same object, both when the object is
 * enabled and when the world's shared refresh notification is raised.
 */
#include "ui/item_counter.h"

#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"

namespace cf {

namespace {
struct ItemCounterStatics {
    Notification<> refresh;
};
}  // namespace

Notification<>& ItemCounter::refresh() {
    return World::Current().Get<ItemCounterStatics>().refresh;
}

void ItemCounter::RefreshAll() {
    refresh().Raise();
}

void ItemCounter::Configure(const Props& p) {
    p.CheckKnown({"itemID"});
    itemID = p.String("itemID", itemID);
}

void ItemCounter::Awake() {
    label_ = GetComponent<TextRenderer>();
    refresh().Subscribe(*this, [this] { Refresh(); });
}

// Reading the count at each enabling lets a page opened later show the current number without a
// raise.
void ItemCounter::OnEnable() {
    Refresh();
}

void ItemCounter::Refresh() {
    TextRenderer* label = label_.get();
    if (!label) return;
    const UserProfile* profile = ProfileAssistant::Profile();
    label->SetText(std::to_string(profile ? profile->Count(itemID) : 0));
}

}  // namespace cf
