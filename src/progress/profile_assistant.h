#pragma once
// The owner of the live player profile. It reads the profile on its first frame, saves it on
// every page change, runs the first-start routine (five lives, 300 seeds, straight into level 1)
// until the player has won a level, and offers the debug actions "Clear Data" and
// "Unlock all levels". It reports the inventory to the debug panel ("Items") as it changes.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/routine.h"
#include "progress/user_profile.h"

namespace cf {

class ProfileAssistant : public Component {
  public:
    static constexpr int kFirstPassSeeds = 300;

    static ProfileAssistant* main();
    // The live profile; null before the owner's first frame, or when there is no owner.
    static UserProfile* Profile();

    // Empty until the first frame, then always set.
    std::optional<UserProfile> local_profile;

    // Subscribed to UIAssistant::onShowPage: every page change saves the profile.
    void TryToSaveProfile(const std::string& page);
    // Saves the profile one frame from now (after a purchase).
    void SaveUserInventory();
    Routine FirstPass();
    void ClearData();
    void UnlockAllLevels();

    // What the profile asks of subsystems built beside it. Each is optional: when unset, the
    // step is left out (and the first start says so in the log).
    struct Links {
        // Makes level 1 of the level registry the current level and starts it.
        std::function<void()> startFirstLevel;
        // Lets the level map recompute which levels are open, when a map exists.
        std::function<void()> updateLevelMap;
    };
    static Links& links();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Routine SaveUserInventoryRoutine();
    void Write();
    void UpdateLevelMap();

    // The inventory as the debug panel was last given it.
    std::optional<std::map<std::string, int>> shownInventory_;
};

}  // namespace cf
