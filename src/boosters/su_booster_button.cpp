/*
 * Keeps the bag of start-up boosters chosen for the next level, and the toggles that fill it. The
 * bag is reached through the current World, so all toggles and dispensers share it. A toggle holds
 * its own state in _equiped: OnEnable takes it from the bag and SetEquiped writes changes back.
 * Generate turns the ids in the bag into dispensers.
 */
#include "boosters/su_booster_button.h"

#include <algorithm>

#include "boosters/booster_button.h"
#include "platform/content.h"
#include "platform/props.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "ui/item_counter.h"
#include "ui/masks.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
struct BagStatics {
    std::vector<std::string> bag;
};
}  // namespace

const char* SUBoosterButton::DispenserOf(const std::string& itemId) {
    for (const Kind& k : kinds)
        if (itemId == k.itemId) return k.dispenser;
    return nullptr;
}

std::vector<std::string>& SUBoosterButton::bag() {
    return World::Current().Get<BagStatics>().bag;
}

void SUBoosterButton::Equip(const std::string& itemId) {
    auto& b = bag();
    if (std::find(b.begin(), b.end(), itemId) == b.end()) b.push_back(itemId);
}

void SUBoosterButton::Unequip(const std::string& itemId) {
    std::erase(bag(), itemId);
}

void SUBoosterButton::Generate(SceneObject* parent) {
    World& world = World::Current();
    // Runs over a copy, because dispensers take their ids out of the bag when they start. An id
    // without a dispenser is skipped.
    for (const std::string& id : std::vector<std::string>(bag()))
        if (const char* key = DispenserOf(id)) world.content().Instantiate(key, parent);
}

void SUBoosterButton::Configure(const Props& p) {
    p.CheckKnown({"boosterItemId", "selected", "unselected"});
    boosterItemId = p.String("boosterItemId", boosterItemId);
    selectedPath_ = p.String("selected", selectedPath_);
    unselectedPath_ = p.String("unselected", unselectedPath_);
    // Also fails when no id was configured and the field is still empty.
    if (!DispenserOf(boosterItemId))
        p.Fail("boosterItemId", "'" + boosterItemId +
                                    "' is no start-up booster (bombs, "
                                    "rainbow or ladybird)");
}

void SUBoosterButton::Awake() {
    gameObject().SendMessage("BoosterInitialize");
    selected = gameObject().Find(selectedPath_);
    unselected = gameObject().Find(unselectedPath_);
    button_ = GetComponent<Button>();
    // The counters and masks below this object get the toggle's own id, so they follow the same
    // item without being configured separately.
    for (ItemCounter* counter : gameObject().GetComponentsInChildren<ItemCounter>(true))
        counter->itemID = boosterItemId;
    for (ItemMask* mask : gameObject().GetComponentsInChildren<ItemMask>(false))
        mask->itemID = boosterItemId;
    if (Button* button = button_.get()) {
        // The listener holds a Ref, not a bare pointer, so a click after the component is gone
        // does nothing.
        Ref<SUBoosterButton> self(this);
        button->AddListener([self] {
            if (self) self->OnClick();
        });
    }
    // _equiped starts as true so that this call passes the no-change test in SetEquiped and sets
    // both looks. It also takes the id out of the bag, so a newly made toggle starts unequipped.
    SetEquiped(false);
}

void SUBoosterButton::OnEnable() {
    const auto& b = bag();
    // The bag may have changed while the toggle was disabled, for example when a dispenser took
    // its id out, so the state is read again.
    SetEquiped(std::find(b.begin(), b.end(), boosterItemId) != b.end());
}

void SUBoosterButton::SetEquiped(bool value) {
    if (value == _equiped) return;
    _equiped = value;
    if (SceneObject* s = selected.get()) s->SetActive(value);
    if (SceneObject* u = unselected.get()) u->SetActive(!value);
    if (value)
        Equip(boosterItemId);
    else
        Unequip(boosterItemId);
}

void SUBoosterButton::OnClick() {
    const UserProfile* profile = ProfileAssistant::Profile();
    // A missing profile is treated like an item not owned and leads to the store.
    if (profile && profile->Count(boosterItemId) > 0) {
        SetEquiped(!_equiped);
        return;
    }
    // Set before the page is shown, because the store's offer list reads it when it is enabled.
    BoosterButton::boosterSelectedId() = boosterItemId;
    UIAssistant::main()->ShowPage("Store");
}

}  // namespace cf
