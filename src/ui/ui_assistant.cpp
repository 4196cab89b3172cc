/*
 * Keeps track of which page is shown and switches panels, music and time scale to match.
 * CollectPanels gathers the managed panels, and ShowPage settles the history and current page
 * first, then sets each panel, tells the subscribers and applies the sound and time settings. The
 * main assistant, the notifications and the music link are held per world, so the static accessors
 * answer for the current world.
 */
#include "ui/ui_assistant.h"

#include <algorithm>

#include "platform/world.h"
#include "ui/cpanel.h"

namespace cf {

namespace {
struct UIAssistantStatics {
    Ref<UIAssistant> main;
    UIAssistant::Action onScreenResize;
    Notification<std::string> onShowPage;
    UIAssistant::MusicLink music;
};
UIAssistantStatics& Statics() {
    return World::Current().Get<UIAssistantStatics>();
}

bool Holds(const std::vector<Ref<CPanel>>& list, const CPanel* panel) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<CPanel>& p) { return p == panel; });
}
}  // namespace

UIAssistant* UIAssistant::main() {
    return Statics().main.get();
}
UIAssistant::Action& UIAssistant::onScreenResize() {
    return Statics().onScreenResize;
}
Notification<std::string>& UIAssistant::onShowPage() {
    return Statics().onShowPage;
}
UIAssistant::MusicLink& UIAssistant::music() {
    return Statics().music;
}

void UIAssistant::Awake() {
    Statics().main = this;
    const Screen& s = world().screen();
    // Recording the size here keeps the first Update from raising a resize when nothing has
    // changed.
    screenSize = Vec2(static_cast<float>(s.width), static_cast<float>(s.height));
}

void UIAssistant::OnDestroy() {
    auto& st = world().Get<UIAssistantStatics>();
    // The test leaves the entry alone when another assistant has taken it over since.
    if (st.main == this) st.main.reset();
}

void UIAssistant::Start() {
    // ShowPage walks the collected list, so this must come before the default page is shown.
    CollectPanels();
    for (const Page& page : pages)
        if (page.default_page) {
            ShowPage(page, true);
            break;
        }
}

void UIAssistant::Update() {
    const Screen& s = world().screen();
    Vec2 size(static_cast<float>(s.width), static_cast<float>(s.height));
    if (size != screenSize) {
        screenSize = size;
        onScreenResize().Raise();
    }
}

void UIAssistant::CollectPanels() {
    // Clearing first lets this be called again, as Start does after the scene builder, without
    // listing panels twice.
    panels.clear();
    auto collect = [&](const SceneObject& root) {
        for (CPanel* p : root.GetComponentsInChildren<CPanel>(true))
            panels.emplace_back(p);
    };
    collect(gameObject());
    for (const Ref<SceneObject>& module : UImodules)
        if (module) collect(*module);
}

const UIAssistant::Page* UIAssistant::FindPage(const std::string& name) const {
    for (const Page& p : pages)
        if (p.name == name) return &p;
    return nullptr;
}

CPanel* UIAssistant::FindPanel(const std::string& name) const {
    for (const Ref<CPanel>& p : panels)
        if (p && p->gameObject().name() == name) return p.get();
    return nullptr;
}

void UIAssistant::ShowPage(const std::string& name, bool immediate) {
    if (const Page* page = FindPage(name)) {
        // Subscribers may change the page list; work on a copy.
        Page copy = *page;
        ShowPage(copy, immediate);
    }
}

void UIAssistant::ShowPage(const Page& page, bool immediate) {
    if (CPanel::uiAnimation() > 0) return;
    if (currentPage == page.name) return;
    // With history [A, B] and C showing, going to B leaves [A], so the previous page is A. Going
    // to A leaves nothing under it. A page not in the history pushes C instead.
    auto under = std::find(history_.begin(), history_.end(), page.name);
    if (under != history_.end())
        history_.erase(under, history_.end());
    else if (!currentPage.empty())
        history_.push_back(currentPage);
    previousPage = history_.empty() ? std::string() : history_.back();
    currentPage = page.name;

    // Panels may be destroyed while we go through them (a show clip's pose does not, but a
    // subscriber might): hold them by Ref.
    std::vector<Ref<CPanel>> managed = panels;
    for (const Ref<CPanel>& panel : managed) {
        if (!panel) continue;
        // The shown list is tested first, so a panel in both lists is shown.
        if (Holds(page.panels, panel.get()))
            panel->SetVisible(true, immediate);
        else if (!Holds(page.ignoring_panels, panel.get()))
            panel->SetVisible(false, immediate);
    }

    onShowPage().Raise(page.name);

    const MusicLink& m = music();
    // Without a playing link the current track is unknown, and play is called on every change to a
    // page with a soundtrack.
    if (page.soundtrack != "-" && m.play && (!m.playing || m.playing() != page.soundtrack))
        m.play(page.soundtrack);
    if (page.setTimeScale) Time::SetTimeScale(page.timeScale);
}

void UIAssistant::ShowPreviousPage() {
    // With nothing under the current page the name is empty, and FindPage finds no page for it as
    // long as pages have names.
    ShowPage(previousPage, false);
}

void UIAssistant::SetPanelVisible(const std::string& name, bool visible, bool immediate) {
    if (CPanel* p = FindPanel(name)) p->SetVisible(visible, immediate);
}

void UIAssistant::HideAll() {
    std::vector<Ref<CPanel>> managed = panels;
    for (const Ref<CPanel>& p : managed)
        if (p) p->SetVisible(false, false);
}

}  // namespace cf
