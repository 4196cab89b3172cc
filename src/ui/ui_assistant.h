#pragma once
// Pages and panels. Every screen of the game scene is built from named panels (CPanel); a page
// is a named set of panels shown together. Showing a page shows its panels, hides every other
// managed panel except those it leaves alone, announces the change (onShowPage: the profile is
// saved, the map refreshes), switches the music and may set the game's time scale. While any
// panel animates, page changes are dropped: callers that must not lose one wait for
// CPanel::uiAnimation() to reach 0.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/notification.h"
#include "platform/object.h"

namespace cf {

class CPanel;
class SceneObject;

class UIAssistant : public Component {
  public:
    using Action = Notification<>;

    struct Page {
        std::string name;
        std::vector<Ref<CPanel>> panels;
        std::vector<Ref<CPanel>> ignoring_panels;
        std::string soundtrack = "-";  // "-" keeps the music playing
        bool show_ads = false;
        bool default_page = false;
        bool setTimeScale = true;
        float timeScale = 1;
    };

    static UIAssistant* main();
    // Raised when the screen size changes, and with the page name on every page change.
    static Action& onScreenResize();
    static Notification<std::string>& onShowPage();

    // Where a page's soundtrack goes: the audio layer installs these. Without them pages play
    // no music.
    struct MusicLink {
        std::function<std::string()> playing;
        std::function<void(const std::string&)> play;
    };
    static MusicLink& music();

    std::vector<Ref<SceneObject>> UImodules;  // further roots whose panels are managed too
    Vec2 screenSize;
    std::vector<Ref<CPanel>> panels;
    std::vector<Page> pages;
    std::string currentPage;
    // The page ShowPreviousPage goes back to: the one the current page was shown over.
    std::string previousPage;

    // A name no page has does nothing.
    void ShowPage(const std::string& name, bool immediate = false);
    void ShowPage(const Page& page, bool immediate);
    // Back to the page under the current one, through any number of pages shown over each
    // other (the store over the out-of-moves offer, the pause page over the store): each step
    // back leaves the page it closes for good. Nothing when no page lies under it.
    void ShowPreviousPage();
    const std::string& GetCurrentPage() const { return currentPage; }
    // The managed panel whose object has this name; nothing when there is none.
    void SetPanelVisible(const std::string& name, bool visible, bool immediate = false);
    void HideAll();

    const Page* FindPage(const std::string& name) const;
    CPanel* FindPanel(const std::string& name) const;
    // Collects every CPanel under this object and the UImodules, inactive ones included.
    void CollectPanels();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

  private:
    // The pages under the current one, the oldest first. Showing a page puts the one it covers
    // on top; showing a page that is already here (going back to it, by ShowPreviousPage or by
    // name) drops it and everything above it. No page is here twice, so the list stays short.
    std::vector<std::string> history_;
};

}  // namespace cf
