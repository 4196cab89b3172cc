/*
 * Carries out purchases against the live profile and looks up catalogue entries. A purchase checks
 * that the profile exists and the seeds suffice before it changes anything, then updates the
 * inventory, schedules the save and refreshes the counters. The current store component is kept
 * per world.
 */
#include "progress/kelo_store_assistant.h"

#include <climits>

#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
struct StoreStatics {
    Ref<KeloStoreAssistant> main;
};

// Counts stay within an int whatever the data asks.
int Saturated(long long v) {
    // Callers widen to long long before adding or subtracting, so the sum is exact before it is
    // clamped.
    return static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}
}  // namespace

KeloStoreAssistant* KeloStoreAssistant::main() {
    return World::Current().Get<StoreStatics>().main.get();
}

void KeloStoreAssistant::Awake() {
    world().Get<StoreStatics>().main = this;
    world().debug().AddAction("Add some seeds", [] { Purchase(0, item::kSeed, 100); });
}

void KeloStoreAssistant::OnDestroy() {
    auto& st = world().Get<StoreStatics>();
    // Clears the entry only if it still points here, so a store that has since taken over stays
    // registered.
    if (st.main == this) st.main.reset();
}

const ItemInfo* KeloStoreAssistant::GetItemByID(const std::string& id) const {
    for (const ItemInfo& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

bool KeloStoreAssistant::Purchase(int price, const std::string& id, int quantity) {
    World& world = World::Current();
    UserProfile* profile = ProfileAssistant::Profile();
    if (!profile) {
        world.log().Error("Store", "purchase of " + id + " before the profile was read; refused");
        return false;
    }
    // With 60 seeds a price of 100 is refused, while a price of -5 passes and the subtraction
    // below leaves 65.
    if ((*profile)[item::kSeed] < price) {
        UIAssistant::main()->ShowPage("Store");
        return false;
    }
    (*profile)[item::kSeed] = Saturated(static_cast<long long>((*profile)[item::kSeed]) - price);
    (*profile)[id] = Saturated(static_cast<long long>((*profile)[id]) + quantity);
    // The owner can't be null here: Profile() returned a profile, and it gets that from the same
    // main().
    ProfileAssistant::main()->SaveUserInventory();
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Buy");
    return true;
}

}  // namespace cf
