/*
 * Holds the player profile in memory and decides when it is read and written. Awake registers the
 * component and its subscriptions, and Start reads the profile, so until then lookups give null
 * and writes do nothing. Page changes write at once, purchases a frame later. Debug actions change
 * the profile first, then write it, then let the map and the counters catch up. Calls into the
 * level systems go through per-world links that may be unset.
 */
#include "progress/profile_assistant.h"

#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/live_system_assistant.h"
#include "progress/user_profile_utils.h"
#include "ui/cpanel.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {
// The links sit beside the owner rather than in it, so they can be set before an owner exists and
// stay when it is destroyed.
struct ProfileStatics {
    Ref<ProfileAssistant> main;
    ProfileAssistant::Links links;
};
ProfileStatics& Statics() {
    return World::Current().Get<ProfileStatics>();
}
}  // namespace

ProfileAssistant* ProfileAssistant::main() {
    return Statics().main.get();
}

UserProfile* ProfileAssistant::Profile() {
    ProfileAssistant* p = main();
    return p && p->local_profile ? &*p->local_profile : nullptr;
}

ProfileAssistant::Links& ProfileAssistant::links() {
    return Statics().links;
}

void ProfileAssistant::Awake() {
    Statics().main = this;
    UIAssistant::onShowPage().Subscribe(*this,
                                        [this](std::string page) { TryToSaveProfile(page); });
    // The action looks up the owner when it is run and does nothing if there is none, so it holds
    // no pointer to this component.
    world().debug().AddAction("Clear Data", [] {
        if (ProfileAssistant* p = main()) p->ClearData();
    });
    world().debug().AddAction("Unlock all levels", [] {
        if (ProfileAssistant* p = main()) p->UnlockAllLevels();
    });
}

void ProfileAssistant::OnDestroy() {
    auto& st = world().Get<ProfileStatics>();
    // Another owner may have registered since; its entry must stay.
    if (st.main == this) st.main.reset();
}

void ProfileAssistant::Start() {
    local_profile = UserProfileUtils::ReadProfileFromDevice();
    // Counters and masks enabled before this frame showed no profile.
    ItemCounter::RefreshAll();
    // An unset pref reads as 0, so a new player gets the first-start routine. It needs the profile
    // read above.
    if (world().prefs().GetInt("FirstPass", 0) != 1) StartRoutine(FirstPass());
}

void ProfileAssistant::Update() {
    if (!local_profile) return;
    // Written when the inventory changes: the panel keeps the last values, and most frames
    // change nothing.
    if (shownInventory_ && *shownInventory_ == local_profile->inventory) return;
    // The copy is what the next frame compares against; without it every frame would send all
    // counts again.
    shownInventory_ = local_profile->inventory;
    DebugRegistry& debug = world().debug();
    for (const auto& [id, count] : local_profile->inventory)
        debug.SetValue("Items", id, std::to_string(count));
}

void ProfileAssistant::Write() {
    if (local_profile) UserProfileUtils::WriteProfileOnDevice(*local_profile);
}

void ProfileAssistant::TryToSaveProfile(const std::string& /*page*/) {
    // A page shown before the profile was read must not write an empty profile over the saved
    // one.
    Write();
}

void ProfileAssistant::SaveUserInventory() {
    StartRoutine(SaveUserInventoryRoutine());
}

Routine ProfileAssistant::SaveUserInventoryRoutine() {
    // The profile is read after the wait, so the write includes whatever else changed during this
    // frame.
    co_await NextFrame();
    Write();
}

Routine ProfileAssistant::FirstPass() {
    // Let the panels settle: a level start during a page transition would be refused.
    while (CPanel::uiAnimation() > 0)
        co_await NextFrame();
    co_await NextFrame();

    // Start fills the profile before it launches this routine, so the optional is set here.
    UserProfile& profile = *local_profile;
    // Lives and seeds are set, not added: running the routine again at a later start puts them
    // back to 5 and 300.
    profile[item::kLive] = LiveSystemAssistant::lives_limit;
    profile[item::kSeed] = kFirstPassSeeds;
    ItemCounter::RefreshAll();
    // Comes last because the level start should find the lives and seeds already granted.
    if (const auto& start = links().startFirstLevel)
        start();
    else
        world().log().Warning("Profile", "first start: no level start is linked; level 1 waits");
}

void ProfileAssistant::UpdateLevelMap() {
    if (const auto& update = links().updateLevelMap) update();
}

void ProfileAssistant::ClearData() {
    local_profile = UserProfile();
    // This also removes "FirstPass", so the next Start runs the first-start routine again unless
    // the pref has been set to 1 by then.
    world().prefs().DeleteAll();
    Write();
    UpdateLevelMap();
    ItemCounter::RefreshAll();
}

void ProfileAssistant::UnlockAllLevels() {
    // Starts from the profile as stored on the device, not from the copy in memory.
    local_profile = UserProfileUtils::ReadProfileFromDevice();
    local_profile->current_level = 9999;
    // The new level is in the profile before the write and before the map recomputes from it.
    Write();
    UpdateLevelMap();
    ItemCounter::RefreshAll();
}

}  // namespace cf
