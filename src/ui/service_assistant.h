#pragma once
// The rate-it flow and the store links. From level 10 on, a visit to the level map offers the
// rate popup about three times in ten, until the player answers it; "later" holds for the run.

#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace cf {

class ServiceAssistant : public Component {
  public:
    static constexpr int kFirstLevel = 10;
    static constexpr float kChance = 0.3f;

    static ServiceAssistant* main();

    std::string ios_AppID;
    bool rate_it_showed = false;

    void LevelMapPopup(const std::string& page);
    Routine LevelMapPopupRoutine(std::string page);
    void RateIt();
    void Later();
    void NoThanks();
    void DownloadUpdate();
    // The store page of the game; empty on every platform we ship, so nothing opens.
    std::string GetAppLink() const { return {}; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // An answer leaves the popup's page for the one it was shown over, so that going back
    // later (the store's close) does not find it again; shown as a bare panel, it is hidden.
    Routine CloseRateIt();
};

// Runs the click of the button on its object when the back key (Escape on the desktop) went
// down this frame, unless a platform dialog over the game holds the key.
class AndroidBackButton : public Component {
  protected:
    void Update() override;
};

}  // namespace cf
