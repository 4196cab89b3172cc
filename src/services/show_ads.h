#pragma once
// Advertisements of the channel SDK that popups and buttons ask for.
//
// ShowAds sits on a popup panel and acts on its object's name when the popup opens:
//   "WinPopup", "LosePopup", "Store"  a banner, then an interstitial
//   "NoMoreMovesPopup"                a banner only
//   any other name                    nothing
// The request goes out at the popup's first frame on screen, so a panel that is shown and hidden
// within one frame (as every panel is while the scene is built) asks for nothing.
//
// ButtonAds shows or hides the banner from the buttons that start play, return to the map and
// leave the store (the actions "ButtonAds.<operation>" of ui.json): the banner stays hidden while
// a level is played. No call stores a callback or names an ad.

#include <string>
#include <vector>

#include "platform/component.h"

namespace cf {

class World;

class ShowAds : public Component {
  public:
    // What the name asks for, in order ("showBannerAd", "showInsertAd"); empty for other names.
    static const std::vector<std::string>& RequestsFor(const std::string& objectName);

  protected:
    void OnEnable() override { pending_ = true; }
    void OnDisable() override { pending_ = false; }
    void Update() override;

  private:
    bool pending_ = false;
};

class ButtonAds : public Component {
  public:
    // The ButtonAds started last.
    static ButtonAds* instance();

    bool isPlayGame = false;  // a level is being played

    void ShowBanner();
    void HideBanner();
    // On the buttons that start play.
    void PlayHideBaner();
    // On the buttons that return to the map.
    void MapButtonPause();
    // On the store's close button: the banner stays hidden in play and shows on the map.
    void ExitStoreButton();

  protected:
    void Start() override;
    void OnDestroy() override;
};

// The ButtonAds actions ("ButtonAds.ShowBanner", ...) for the interface's buttons. They reach
// the started instance, or the first ButtonAds of the world before any has started.
void RegisterAdActions(World& world);

}  // namespace cf
