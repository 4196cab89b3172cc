// Every panel of every page lays out cleanly in portrait and landscape, on tall phones too, and
// stays on the screen: no two siblings overlap in part (one standing wholly on another, as a
// caption on its box, is a layout), and every text fits inside the box it is drawn on (or the
// screen when it stands on none). The parts of a drawing ("Icon") overlap as they like, and a small
// element may be pinned across an edge of a larger one by design (a count badge on its button's
// corner, a window's title ribbon).

#include "page_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render_settings.h"
#include "platform/text_metrics.h"
#include "session/session_assistant.h"
#include "ui/cascade_callout.h"
#include "ui/goal_banner.h"

#ifdef CHIPFALL_HAVE_SDL
#include "platform/sdl/offscreen.h"
#endif

namespace cf {
namespace {

#ifdef CHIPFALL_HAVE_SDL

using test::LaidOutItem;
using test::ScreenSize;

struct LayoutCase {
    ScreenSize size;
    int level;  // the level in play picks the goal and limit shown on the Field page
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << test::SizeName(c.size) << " level " << c.level;
}

class PageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A small element pinned across an edge or corner of a larger one (a badge on a button, a
// window's title ribbon and close button): its middle lies on the edge.
bool Straddles(const Rect& small, const Rect& large) {
    if (small.width() * small.height() > 0.7f * large.width() * large.height()) return false;
    const Vec2 c = small.center();
    const float hx = small.width() / 2, hy = small.height() / 2;
    const bool onSide = (std::fabs(c.x - large.xMin) <= hx || std::fabs(c.x - large.xMax) <= hx) &&
                        c.y >= large.yMin - hy && c.y <= large.yMax + hy;
    const bool onTopOrBottom =
        (std::fabs(c.y - large.yMin) <= hy || std::fabs(c.y - large.yMax) <= hy) &&
        c.x >= large.xMin - hx && c.x <= large.xMax + hx;
    return onSide || onTopOrBottom;
}

// Texts take their measured width.
void MeasureTexts(std::vector<LaidOutItem>& items, sdl::Painter& painter) {
    for (LaidOutItem& it : items) {
        if (it.item->kind != DrawKind::Text) continue;
        const float px = it.item->fontSize * std::fabs(it.item->scale.y);
        const float w = painter.MeasureText(it.item->text, px, it.item->bold).x;
        const float x = it.item->position.x;
        switch (it.item->align) {
            case TextAlign::Left:
                it.rect.xMin = x, it.rect.xMax = x + w;
                break;
            case TextAlign::Right:
                it.rect.xMin = x - w, it.rect.xMax = x;
                break;
            default:
                it.rect.xMin = x - w / 2, it.rect.xMax = x + w / 2;
                break;
        }
    }
}

// The problems of one panel as laid out now.
std::vector<std::string> Problems(const SceneObject& root, std::vector<LaidOutItem> items,
                                  sdl::Painter& painter, const Rect& screen) {
    std::vector<std::string> out;
    MeasureTexts(items, painter);
    // Every text inside the smallest box drawn under it that holds its anchor.
    for (size_t i = 0; i < items.size(); ++i) {
        const LaidOutItem& t = items[i];
        if (t.item->kind != DrawKind::Text) continue;
        const Rect* box = nullptr;
        for (size_t j = 0; j < i; ++j) {
            const LaidOutItem& b = items[j];
            if (b.item->kind != DrawKind::Sprite || !b.rect.Contains(t.item->position)) continue;
            if (!box || b.rect.width() * b.rect.height() < box->width() * box->height())
                box = &b.rect;
        }
        const Rect& within = box ? *box : screen;
        if (!test::Inside(t.rect, within, 1))
            out.push_back("text '" + t.item->text + "' of " + test::PathBelow(*t.object, root) +
                          " " + test::Describe(t.rect) + " is wider than its box " +
                          test::Describe(within));
    }
    // Everything on the screen: a tall phone cuts nothing off the sides.
    for (const LaidOutItem& it : items)
        if (!test::Inside(it.rect, screen, 1))
            out.push_back(test::PathBelow(*it.object, root) + " " + test::Describe(it.rect) +
                          " lies off the screen " + test::Describe(screen));
    // Siblings: the bounds of each child's drawn subtree.
    std::map<const SceneObject*, Rect> bounds;
    for (const LaidOutItem& it : items)
        for (const SceneObject* o = it.object; o && o != &root; o = o->parent()) {
            auto [at, fresh] = bounds.try_emplace(o, it.rect);
            if (!fresh) {
                Rect& r = at->second;
                r = {std::min(r.xMin, it.rect.xMin), std::min(r.yMin, it.rect.yMin),
                     std::max(r.xMax, it.rect.xMax), std::max(r.yMax, it.rect.yMax)};
            }
        }
    auto designed = [&root](const SceneObject* a) {
        for (const SceneObject* o = a->parent(); o && o != &root; o = o->parent())
            if (o->name() == "Icon") return true;
        return false;
    };
    for (auto a = bounds.begin(); a != bounds.end(); ++a)
        for (auto b = std::next(a); b != bounds.end(); ++b) {
            if (a->first->parent() != b->first->parent() || designed(a->first)) continue;
            const Rect &ra = a->second, &rb = b->second;
            if (!test::Overlap(ra, rb, 1) || test::Inside(ra, rb, 1) || test::Inside(rb, ra, 1) ||
                Straddles(ra, rb) || Straddles(rb, ra))
                continue;
            out.push_back(test::PathBelow(*a->first, root) + " " + test::Describe(ra) + " and " +
                          b->first->name() + " " + test::Describe(rb) + " overlap");
        }
    return out;
}

TEST_P(PageLayoutTest, EveryPanelLaysOutWithoutOverlapsAndEveryTextFits) {
    const LayoutCase c = GetParam();
    test::GameScene scene(c.size);
    World& world = scene.world();
    const RenderSettings settings = LoadRenderSettings(CHIPFALL_SOURCE_DATA_DIR);
    sdl::OffscreenTarget target(c.size.width, c.size.height, settings.font, &world.log());
    ASSERT_TRUE(target.painter().hasFont());
    const TextMeasureLoan measure(world, target.painter().Measure());
    const Rect screen{0, 0, static_cast<float>(c.size.width), static_cast<float>(c.size.height)};
    std::vector<UIAssistant::Page> pages = UIAssistant::main()->pages;
    ASSERT_GT(pages.size(), 5u);
    for (const UIAssistant::Page& page : pages) {
        scene.Show(page.name, c.level);
        for (const Ref<CPanel>& panel : page.panels) {
            if (!panel) continue;
            const std::string name = panel->gameObject().name();
            for (const std::string& p :
                 Problems(panel->gameObject(), scene.Items(name), target.painter(), screen))
                ADD_FAILURE() << "page " << page.name << ", panel " << name << ": " << p;
        }
    }

    // The looks over the board at their fullest, each on its own: the goal banner at rest with
    // the most colours a level asks for, and the callout with each of its words.
    scene.Show("Field", c.level);
    SessionAssistant& session = *SessionAssistant::main();
    session.EnterPhase(LevelPhase::Playing);
    session.countOfEachTargetCount = {30, 30, 0, 30, 30, 0};
    GoalBanner* banner = world.FindFirst<GoalBanner>();
    ASSERT_NE(banner, nullptr);
    banner->Show();
    world.RunUntil([banner] { return banner->phase() == GoalBanner::Phase::Holding; }, 3);
    for (const std::string& p : Problems(UIAssistant::main()->FindPanel("Field")->gameObject(),
                                         scene.Items("Field"), target.painter(), screen))
        ADD_FAILURE() << "the goal banner: " << p;
    banner->Dismiss();
    world.RunUntil([banner] { return banner->phase() == GoalBanner::Phase::Hidden; }, 3);
    CascadeCallout* callout = world.FindFirst<CascadeCallout>();
    ASSERT_NE(callout, nullptr);
    for (size_t w = 0; w < callout->words.size(); ++w) {
        callout->Show(w);
        world.RunFrames(20);  // popped up and settled
        for (const std::string& p : Problems(UIAssistant::main()->FindPanel("Field")->gameObject(),
                                             scene.Items("Field"), target.painter(), screen))
            ADD_FAILURE() << "the callout '" << callout->words[w].text << "': " << p;
    }
    session.EnterPhase(LevelPhase::Idle);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayoutTest,
                         ::testing::Values(LayoutCase{{540, 960}, 12}, LayoutCase{{960, 540}, 12},
                                           LayoutCase{{480, 800}, 7}, LayoutCase{{800, 480}, 7},
                                           LayoutCase{{1080, 1920}, 30},
                                           LayoutCase{{1920, 1080}, 30}, LayoutCase{{432, 960}, 12},
                                           LayoutCase{{1080, 2400}, 30}),
                         [](const auto& info) {
                             return test::SizeName(info.param.size) + "_level" +
                                    std::to_string(info.param.level);
                         });

class GoalBannerRowsTest : public ::testing::TestWithParam<ScreenSize> {};

// The goal banner's rows stand centred under its title, however wide their words and however
// many colours the goal counts, for every kind of goal.
TEST_P(GoalBannerRowsTest, EveryGoalRowStandsCentredUnderTheTitle) {
    test::GameScene scene(GetParam());
    World& world = scene.world();
    const RenderSettings settings = LoadRenderSettings(CHIPFALL_SOURCE_DATA_DIR);
    sdl::OffscreenTarget target(GetParam().width, GetParam().height, settings.font, &world.log());
    const TextMeasureLoan measure(world, target.painter().Measure());
    scene.Show("Field", 12);
    SessionAssistant& session = *SessionAssistant::main();
    session.EnterPhase(LevelPhase::Playing);
    GoalBanner* banner = world.FindFirst<GoalBanner>();
    ASSERT_NE(banner, nullptr);
    struct Goal {
        FieldTarget target;
        std::array<int, 6> counts;
    };
    const std::vector<Goal> goals = {
        {FieldTarget::None, {}},
        {FieldTarget::Jelly, {}},
        {FieldTarget::Block, {}},
        {FieldTarget::SugarDrop, {}},
        {FieldTarget::Color, {0, 0, 0, 7, 0, 0}},
        {FieldTarget::Color, {12, 0, 0, 0, 0, 5}},
        {FieldTarget::Color, {0, 100, 3, 0, 45, 0}},
        {FieldTarget::Color, {30, 30, 0, 30, 30, 0}},
    };
    for (const Goal& goal : goals) {
        auto level = std::make_shared<LevelProfile>(*Level::Get(12));
        level->target = goal.target;
        LevelProfile::main() = level;
        session.countOfEachTargetCount = goal.counts;
        banner->Show();
        world.RunUntil([banner] { return banner->phase() == GoalBanner::Phase::Holding; }, 3);
        std::vector<LaidOutItem> items = scene.Items("Field");
        MeasureTexts(items, target.painter());
        const SceneObject& back = *banner->gameObject().Find("Banner");
        std::optional<float> title;
        std::map<const SceneObject*, Rect> rows;  // each row of "Goal" by what it draws
        for (const LaidOutItem& it : items) {
            if (it.object->name() == "Title") title = it.item->position.x;
            const SceneObject* o = it.object;
            while (o && o->parent() && o->parent()->name() != "Goal")
                o = o->parent();
            if (!o || !o->parent() || !test::Under(o, back)) continue;
            auto [at, fresh] = rows.try_emplace(o, it.rect);
            if (!fresh)
                at->second = {std::min(at->second.xMin, it.rect.xMin), 0,
                              std::max(at->second.xMax, it.rect.xMax), 0};
        }
        SCOPED_TRACE(std::string("goal ") + FieldTargetName(goal.target));
        ASSERT_TRUE(title);
        ASSERT_EQ(rows.size(), 1u) << "one goal row shows";
        const Rect& row = rows.begin()->second;
        EXPECT_NEAR(row.center().x, *title, 1.5f)
            << rows.begin()->first->name() << " " << test::Describe(row);
        if (goal.target == FieldTarget::Color) {
            const int shown = static_cast<int>(
                std::count_if(goal.counts.begin(), goal.counts.end(), [](int n) { return n > 0; }));
            int icons = 0;
            for (const LaidOutItem& it : items)
                if (it.object->name().starts_with("Item") && it.item->kind == DrawKind::Sprite &&
                    test::Under(it.object, back))
                    ++icons;
            EXPECT_EQ(icons, shown) << "a colour for each count";
        }
        banner->Dismiss();
        world.RunUntil([banner] { return banner->phase() == GoalBanner::Phase::Hidden; }, 3);
    }
    session.EnterPhase(LevelPhase::Idle);
}

INSTANTIATE_TEST_SUITE_P(Screens, GoalBannerRowsTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{960, 540},
                                           ScreenSize{1080, 1920}),
                         [](const auto& info) { return test::SizeName(info.param); });

#endif

}  // namespace
}  // namespace cf
