// The panels of a page side by side: those that stand on the same footing (not a popup over the
// page, under its shade) never draw over each other, in portrait and landscape, so two bars
// meant for different pages do not land on one another when a page shows both, or when a page
// opens over another and keeps some of its panels.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "page_layout.h"

namespace cf {
namespace {

using test::LaidOutItem;
using test::ScreenSize;

class PagePanelsTest : public ::testing::TestWithParam<ScreenSize> {};

// What one panel draws, kept past the next look at the screen (which rebuilds the draw list).
struct PanelDrawing {
    // The tens of the lowest sorting order the panel draws with. A popup (20), the store (30)
    // and its comment (40) stand over the page below them; panels of one footing stand beside
    // each other.
    int footing = 0;
    std::vector<std::pair<std::string, Rect>> items;  // object name, pixels
};

PanelDrawing Drawing(const std::vector<LaidOutItem>& items) {
    PanelDrawing d;
    int lowest = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        lowest = i == 0 ? items[i].item->order : std::min(lowest, items[i].item->order);
        d.items.emplace_back(items[i].object->name(), items[i].rect);
    }
    d.footing = lowest / 10;
    return d;
}

// A page as the player meets it: alone, or opened over another page whose panels it keeps
// (the store over the map or over a level in play keeps that screen under its shade).
struct Shown {
    std::string below;  // "" for none
    std::string page;
};

std::vector<Shown> Screens(const std::vector<UIAssistant::Page>& pages) {
    std::vector<Shown> out;
    for (const UIAssistant::Page& page : pages)
        out.push_back({"", page.name});
    for (const char* below : {"LevelList", "Field", "NoMoreMoves", "YouLose"})
        out.push_back({below, "Store"});
    return out;
}

TEST_P(PagePanelsTest, PanelsOfOneFootingDoNotDrawOverEachOther) {
    const ScreenSize size = GetParam();
    test::GameScene scene(size);
    const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    // A popup's shade covers the screen by design; what lies on it is over the popup.
    auto backdrop = [&](const Rect& r) { return test::Inside(screen, r, 1); };
    UIAssistant* ui = UIAssistant::main();
    ASSERT_GT(ui->pages.size(), 5u);
    for (const Shown& shown : Screens(ui->pages)) {
        const std::string name =
            shown.below.empty() ? shown.page : shown.page + " over " + shown.below;
        scene.Show("Loading", 5);  // leaves no panel of the page before
        if (!shown.below.empty()) scene.Show(shown.below, 5);
        scene.Show(shown.page, 5);
        std::map<std::string, PanelDrawing> drawn;
        for (const Ref<CPanel>& panel : ui->panels)
            if (panel && panel->gameObject().activeSelf())
                drawn[panel->gameObject().name()] =
                    Drawing(scene.Items(panel->gameObject().name()));
        for (auto a = drawn.begin(); a != drawn.end(); ++a)
            for (auto b = std::next(a); b != drawn.end(); ++b) {
                if (a->second.footing != b->second.footing) continue;
                for (const auto& [xName, x] : a->second.items)
                    for (const auto& [yName, y] : b->second.items)
                        if (!backdrop(x) && !backdrop(y) && test::Overlap(x, y, 1))
                            ADD_FAILURE() << "page " << name << ": " << a->first << "/" << xName
                                          << " " << test::Describe(x) << " lies on " << b->first
                                          << "/" << yName << " " << test::Describe(y);
            }
    }
}

// A banner, once a page has asked for one, stands at the bottom of every page after it until a
// level starts (the desktop channel's strip: 100 of its 960 units). What a page shows keeps above
// it, so no count, offer or button of the store hides behind the ad.
TEST_P(PagePanelsTest, NothingOfAPageLiesUnderTheBanner) {
    const ScreenSize size = GetParam();
    test::GameScene scene(size);
    const int banner = static_cast<int>(std::lround(100.0 * size.height / 960));
    scene.world().screen().coveredBottom = banner;
    const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    const Rect above{0, static_cast<float>(banner), screen.xMax, screen.yMax};
    auto fullHeight = [&](const Rect& r) { return r.yMin <= 1 && r.yMax >= screen.yMax - 1; };
    UIAssistant* ui = UIAssistant::main();
    for (const Shown& shown : Screens(ui->pages)) {
        const std::string name =
            shown.below.empty() ? shown.page : shown.page + " over " + shown.below;
        scene.Show("Loading", 5);
        if (!shown.below.empty()) scene.Show(shown.below, 5);
        scene.Show(shown.page, 5);
        const UIAssistant::Page* page = nullptr;
        for (const UIAssistant::Page& p : ui->pages)
            if (p.name == shown.page) page = &p;
        ASSERT_NE(page, nullptr) << name;
        for (const Ref<CPanel>& panel : page->panels) {
            if (!panel) continue;
            for (const LaidOutItem& it : scene.Items(panel->gameObject().name()))
                // A shade, or a side bar from the bottom edge to the top, lies under it by design.
                if (!fullHeight(it.rect) && !test::Inside(it.rect, above, 1))
                    ADD_FAILURE() << "page " << name << ": "
                                  << test::PathBelow(*it.object, panel->gameObject()) << " "
                                  << test::Describe(it.rect) << " lies under the banner "
                                  << test::Describe({0, 0, screen.xMax, above.yMin});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PagePanelsTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{480, 800},
                                           ScreenSize{960, 540}, ScreenSize{800, 480},
                                           ScreenSize{1024, 768}, ScreenSize{432, 960}),
                         [](const auto& info) { return test::SizeName(info.param); });

}  // namespace
}  // namespace cf
