// The level map in the game scene: which section it opens at, taps, drags past its ends, zoom
// limits, sections made and dropped while scrolling, and the buttons' looks.

#include "ui/level_map.h"

#include <gtest/gtest.h>

#include <ostream>

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "support/param_names.h"
#include "support/test_world.h"
#include "ui/audio_assistant.h"
#include "ui/cpanel.h"
#include "ui/field_background.h"
#include "ui/level_button.h"
#include "ui/level_map_data.h"
#include "ui/map_location.h"
#include "ui/score_display.h"
#include "ui/screen_area.h"
#include "ui/ui_assistant.h"

namespace cf {
namespace {

// Sections of 20 units with the given numbers of slots on a straight road up the middle,
// buttons from the game's own template.
std::shared_ptr<const MapData> TestMap(const std::vector<int>& slots) {
    auto map = std::make_shared<MapData>(*MapData::Of(World::Current()));
    map->locations.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        MapLocationDef loc;
        loc.name = "S" + std::to_string(i);
        loc.height = 20;
        loc.palette = {
            {"ground", Color::white()}, {"path", Color::white()}, {"pathEdge", Color::white()}};
        loc.background.color = {0.1f * static_cast<float>(i), 0.2f, 0.3f, 1};
        loc.path = {{0, 0}, {0, 20}};
        for (int s = 0; s < slots[i]; ++s)
            loc.slots.push_back({s % 2 ? 1.5f : -1.5f, 1 + 1.5f * static_cast<float>(s)});
        map->locations.push_back(loc);
    }
    return map;
}

class LevelMapTest : public test::WorldTest {
  protected:
    // `levels` levels (goals cycling through the five kinds), the player at `current`.
    void Build(const std::vector<int>& slots, int levels, int current) {
        LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
        MapData::Of(world()) = TestMap(slots);
        Level::all().clear();
        for (int n = 1; n <= levels; ++n) {
            auto level = std::make_shared<LevelProfile>();
            level->level = n;
            level->target = static_cast<FieldTarget>((n - 1) % 5);
            level->firstStarScore = 100;
            level->secondStarScore = 200;
            level->thirdStarScore = 300;
            Level::Register(level);
        }
        Show(current);
    }
    // The game's own map and campaign.
    void BuildCampaign(int current) {
        LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
        Show(current);
    }
    void Show(int current) {
        prefs().SetInt("FirstPass", 1);
        prefs().SetInt("Profile_current_level", current);
        BuildGameScene(world());
        Frames(2);
        map = LevelMap::main();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->shown());
        Frames(2);  // the first section starts and makes its buttons
    }

    LevelButton* Button(int level) {
        for (LevelButton* b : world().FindAll<LevelButton>())
            if (b->level == level) return b;
        return nullptr;
    }
    std::vector<int> LiveSections() {
        std::vector<int> out;
        for (auto& [n, loc] : map->locationsList)
            if (MapLocation::Live(loc)) out.push_back(n);
        return out;
    }
    Vec2 ScreenOf(const SceneObject& o) { return map->mapCamera->WorldToScreenPoint(o.position()); }
    float ScreenY(int section, bool top) {
        MapLocation* loc = map->locationsList.at(section).get();
        return ScreenOf(top ? *loc->nextLocationConnector : *loc->previousLocationConnector).y;
    }

    // A press at `from`, held for `frames` frames while moving to `to`, then released.
    void Press(Vec2 from, Vec2 to, int frames) {
        Input& in = world().input();
        in.SetMousePosition(from);
        in.PressMouse(0);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            in.SetMousePosition(from + (to - from) * (static_cast<float>(i) / frames));
            Frames(1);
        }
        in.ReleaseMouse(0);
        Frames(1);
    }
    void Tap(const SceneObject& o, int frames = 3) {
        const Vec2 at = ScreenOf(o);
        Press(at, at, frames);
    }
    // Drags the map by `pixels` upwards (negative: downwards) in steps, letting it settle.
    void Drag(float pixels) {
        const Vec2 middle{270, 480};
        const float step = pixels > 0 ? 300.0f : -300.0f;
        for (float done = 0; std::abs(done) < std::abs(pixels); done += step) {
            Press(middle - Vec2{0, step / 2}, middle + Vec2{0, step / 2}, 10);
            Frames(30);
        }
    }
    void WaitForPanels() {
        RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
    }

    LevelMap* map = nullptr;
};

// The last section whose levels below are at most the level: the last level of a section opens
// the next one.
TEST(LevelMapSections, ALevelOpensTheLastSectionWithNoMoreLevelsBelowIt) {
    const std::vector<int> tens{0, 10, 20};
    const std::vector<int> withEmpty{0, 10, 10, 20};  // section 1 has no slots
    struct Case {
        const std::vector<int>* below;
        int level, section;
    } cases[] = {{&tens, 1, 0},      {&tens, 9, 0},      {&tens, 10, 1},      {&tens, 11, 1},
                 {&tens, 19, 1},     {&tens, 20, 2},     {&tens, 21, 2},      {&tens, 500, 2},
                 {&tens, 0, 0},      {&withEmpty, 9, 0}, {&withEmpty, 10, 2}, {&withEmpty, 11, 2},
                 {&withEmpty, 21, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelMap::LocationOfLevel(*c.below, c.level), c.section) << "level " << c.level;
}

// Sections of ten levels: the player at level 9 sees the first, at 10 or 11 the second.
class LevelMapOpening : public LevelMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelMapOpening, TheMapOpensAtTheCurrentLevelsSection) {
    const int current = GetParam();
    Build({10, 10, 10}, 30, current);
    const int expected = current < 10 ? 0 : 1;
    ASSERT_EQ(map->locationsList.count(expected), 1u);
    ASSERT_NE(Button(current), nullptr);
    const float y = ScreenOf(Button(current)->gameObject()).y;
    EXPECT_GT(y, map->FreeArea().yMin);
    EXPECT_LT(y, map->FreeArea().yMax);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMapOpening, ::testing::Values(9, 10, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level_" + std::to_string(info.param);
                         });

TEST_F(LevelMapTest, ButtonsShowTheirLevelsUpToTheLastRegisteredOne) {
    Build({10, 10, 12}, 25, 25);
    Drag(-4000);
    ASSERT_EQ(map->locationsList.count(2), 1u);
    MapLocation* last = map->locationsList.at(2).get();
    EXPECT_EQ(last->GetLevelCount(), 12);
    EXPECT_EQ(last->gameObject().GetComponentsInChildren<LevelButton>().size(), 5u);
    EXPECT_NE(Button(25), nullptr);
    EXPECT_EQ(Button(26), nullptr);
}

TEST_F(LevelMapTest, AShortTapOnAnOpenButtonChoosesItsLevel) {
    Build({10, 10, 10}, 30, 5);
    WaitForPanels();
    LevelButton* button = Button(3);
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject());
    EXPECT_EQ(LevelProfile::main(), Level::Get(3));
    EXPECT_EQ(UIAssistant::main()->GetCurrentPage(), "LevelSelectedPopup");
    ASSERT_TRUE(FieldBackground::background().has_value());
    EXPECT_EQ(*FieldBackground::background(), MapData::Of(world())->locations[0].background);
}

TEST_F(LevelMapTest, ALongPressOrAMovedPressIsNoTap) {
    Build({10, 10, 10}, 30, 5);
    WaitForPanels();
    const SceneObject& button = Button(3)->gameObject();
    Tap(button, 20);  // a third of a second
    EXPECT_EQ(LevelProfile::main(), nullptr);
    // 6% of the smaller side (540 px) away and back within the press still counts as a tap:
    // only where it is let go matters. Let go 6% away, it is a drag.
    const Vec2 at = ScreenOf(button);
    Press(at, at + Vec2{0.06f * 540, 0}, 3);
    EXPECT_EQ(LevelProfile::main(), nullptr);
    Frames(60);  // the drag's inertia runs out
    const Vec2 now = ScreenOf(button);
    Press(now, now + Vec2{0.04f * 540, 0}, 3);
    EXPECT_EQ(LevelProfile::main(), Level::Get(3));
}

// A tap on a locked level: the board's background changes, the padlock rattles with a click,
// and no level is chosen, no page shown, the player's progress left as it is.
TEST_F(LevelMapTest, ATapOnALockedButtonRattlesItsLockAndOpensNothing) {
    Build({10, 10, 10}, 30, 5);
    WaitForPanels();
    LevelButton* locked = Button(7);
    ASSERT_TRUE(locked->IsLocked());
    EXPECT_FALSE(locked->stars->gameObject().activeSelf());
    ASSERT_TRUE(locked->lockMark);
    EXPECT_TRUE(locked->lockMark->activeSelf());
    EXPECT_FALSE(Button(5)->lockMark->activeSelf()) << "the current level is open";
    EXPECT_FALSE(locked->shaking());
    Tap(locked->gameObject());
    EXPECT_TRUE(locked->shaking());
    EXPECT_EQ(world().Get<SoundJournal>().Count(LevelButton::kLockedSound), 1);
    EXPECT_EQ(LevelProfile::main(), nullptr);
    EXPECT_EQ(UIAssistant::main()->GetCurrentPage(), "LevelList");
    EXPECT_EQ(ProfileAssistant::Profile()->current_level, 5);
    ASSERT_TRUE(FieldBackground::background().has_value());
    EXPECT_EQ(*FieldBackground::background(), MapData::Of(world())->locations[0].background);
    // The rattle is short and ends with the padlock back in its place.
    Frames(30);
    EXPECT_FALSE(locked->shaking());
    EXPECT_FLOAT_EQ(locked->lockMark->localRotation(), 0);
    EXPECT_EQ(UIAssistant::main()->GetCurrentPage(), "LevelList");
    EXPECT_TRUE(locked->IsLocked());
}

TEST_F(LevelMapTest, TheBottomJointStopsAboveTheBottomButtons) {
    Build({10, 10, 10}, 30, 1);
    const Screen& s = world().screen();
    ASSERT_LE(s.width, s.height);
    const auto area = MapArea::Of(world());
    ASSERT_TRUE(area.has_value());
    const float room = area->yMin;
    EXPECT_NEAR(room, 0.16f * static_cast<float>(s.height), 1) << "the continue button's room";
    map->inertion = {0, 50};  // flung upwards: the map's bottom comes up
    Frames(60);
    EXPECT_NEAR(ScreenY(0, false), room, 0.5f);
    EXPECT_EQ(map->inertion, Vec2{});
    Drag(900);
    EXPECT_NEAR(ScreenY(0, false), room, 0.5f);
}

TEST_F(LevelMapTest, TheTopJointNeverSinksBelowTheTopEdge) {
    Build({10, 10, 10}, 30, 30);
    ASSERT_EQ(LiveSections().back(), 2);
    map->inertion = {0, -80};
    Frames(120);
    EXPECT_NEAR(ScreenY(2, true), 960, 0.5f);
    EXPECT_EQ(map->inertion, Vec2{});
}

// The store opened from the map leaves the map in its place, drawn behind; closing the store
// finds it where it was. A page without the map hides it.
TEST_F(LevelMapTest, ThePageOverTheMapLeavesItInItsPlace) {
    Build({10, 10, 10, 10, 10}, 50, 1);
    WaitForPanels();
    Drag(-900);
    RunUntil([this] { return map->inertion == Vec2{}; }, 10);
    const float scrolled = map->mapCamera->gameObject().position().y;
    const std::vector<int> live = LiveSections();
    UIAssistant& ui = *UIAssistant::main();
    ui.ShowPage("Store");
    WaitForPanels();
    EXPECT_TRUE(map->shown());
    EXPECT_TRUE(map->mapCamera->gameObject().activeInHierarchy());
    EXPECT_EQ(LiveSections(), live);
    ui.ShowPreviousPage();
    WaitForPanels();
    EXPECT_EQ(ui.GetCurrentPage(), "LevelList");
    EXPECT_FLOAT_EQ(map->mapCamera->gameObject().position().y, scrolled);
    EXPECT_EQ(LiveSections(), live);
    ui.ShowPage("Loading");
    EXPECT_FALSE(map->shown());
}

TEST_F(LevelMapTest, SectionsComeAndGoAsTheMapScrolls) {
    Build({10, 10, 10, 10, 10}, 50, 1);
    ASSERT_FALSE(LiveSections().empty());
    EXPECT_EQ(LiveSections().front(), 0);
    Drag(-2400);  // four screens' worth upwards through the map
    const std::vector<int> live = LiveSections();
    ASSERT_FALSE(live.empty());
    EXPECT_GE(live.front(), 1);
    EXPECT_LE(live.size(), 3u);
    // The sections made lie joint to joint.
    for (size_t i = 1; i < live.size(); ++i)
        EXPECT_NEAR(map->locationsList.at(live[i])->gameObject().position().y,
                    map->locationsList.at(live[i - 1])->nextLocationConnector->position().y, 1e-3);
}

TEST_F(LevelMapTest, ZoomStaysWithinItsLimits) {
    Build({10, 10, 10}, 30, 1);
    Camera& cam = *map->mapCamera;
    const float widest = 1024 * 960 * 0.5f / (540 * 100.0f);
    EXPECT_NEAR(map->camSizeMax, widest, 1e-3);
    EXPECT_NEAR(cam.orthographicSize(), widest, 1e-3);
    for (int i = 0; i < 30; ++i) {
        world().input().AddWheel(-1);  // the wheel towards the player: closer
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam.orthographicSize(), LevelMap::kClosestZoom);
    // Zoomed in, the map may pan sideways, but never past its sides.
    Press({100, 480}, {540, 480}, 10);
    Frames(120);
    const float sideways = cam.gameObject().localPosition().x;
    EXPECT_LT(sideways, 0);
    EXPECT_NEAR(sideways - cam.orthographicSize() * cam.aspect(), -5.12f, 1e-3);
    for (int i = 0; i < 30; ++i) {
        world().input().AddWheel(1);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam.orthographicSize(), widest);
    EXPECT_FLOAT_EQ(cam.gameObject().localPosition().x, 0);
}

// The game's map and campaign on windows from a small phone to a desktop, either way up: the
// player's level (at either end of a section, or inside one) opens in view, clear of the
// panels, and the widest view shows a good stretch of the road, landscape or not.
struct FitCase {
    int width, height, level;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " level " << c.level;
}

class LevelMapFit : public LevelMapTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LevelMapFit, TheCurrentLevelOpensInViewAmongSeveralOthers) {
    const FitCase& c = GetParam();
    world().screen().width = c.width;
    world().screen().height = c.height;
    BuildCampaign(c.level);
    Frames(3);  // the neighbouring sections make their buttons
    const auto area = MapArea::Of(world());
    ASSERT_TRUE(area.has_value());
    LevelButton* current = Button(c.level);
    ASSERT_NE(current, nullptr);
    const float pixelsPerUnit =
        static_cast<float>(c.height) / (2 * map->mapCamera->orthographicSize());
    const Vec2 at = ScreenOf(current->gameObject());
    EXPECT_GE(at.y - LevelMap::kButtonReachDown * pixelsPerUnit, area->yMin);
    EXPECT_LE(at.y + LevelMap::kButtonReachUp * pixelsPerUnit, area->yMax);
    EXPECT_GE(at.x - 0.6f * pixelsPerUnit, area->xMin);
    EXPECT_LE(at.x + 0.6f * pixelsPerUnit, area->xMax);
    int inView = 0;
    for (LevelButton* b : world().FindAll<LevelButton>()) {
        const Vec2 p = ScreenOf(b->gameObject());
        if (p.x >= area->xMin && p.x <= area->xMax && p.y >= area->yMin && p.y <= area->yMax)
            ++inView;
    }
    const bool last = c.level == static_cast<int>(Level::all().size());
    EXPECT_GE(inView, last ? 2 : 5) << "the last level has none above it";
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelMapFit,
                         ::testing::Values(FitCase{480, 800, 1}, FitCase{800, 480, 1},
                                           FitCase{540, 960, 10}, FitCase{960, 540, 10},
                                           FitCase{540, 960, 30}, FitCase{960, 540, 30},
                                           FitCase{1024, 768, 41}, FitCase{768, 1024, 20},
                                           FitCase{1920, 1080, 12}, FitCase{1080, 1920, 64},
                                           FitCase{1920, 1080, 60}, FitCase{800, 480, 55}),
                         test::ParamName{});

TEST_F(LevelMapTest, ALandscapeWindowShowsTheMapWholeInTheMiddleOfItsFreeArea) {
    world().screen().width = 1600;
    world().screen().height = 900;
    Build({10, 10, 10}, 30, 1);
    Camera& cam = *map->mapCamera;
    EXPECT_FLOAT_EQ(map->camSizeMax, LevelMap::kLeastViewHeight / 2);
    EXPECT_FLOAT_EQ(cam.orthographicSize(), map->camSizeMax);
    EXPECT_FLOAT_EQ(map->camSizeMin, LevelMap::kClosestZoom);
    const auto area = MapArea::Of(world());
    ASSERT_TRUE(area.has_value());
    ASSERT_LT(area->xMax, 1600) << "the side bar";
    const float left = ScreenOf(*map->locationsList.at(0)->previousLocationConnector).x;
    EXPECT_NEAR(left, (area->xMin + area->xMax) / 2, 0.5f);
    // Dragged sideways, the map stays where it is.
    Press({300, 450}, {700, 450}, 10);
    Frames(60);
    EXPECT_NEAR(ScreenOf(*map->locationsList.at(0)->previousLocationConnector).x, left, 0.5f);
}

TEST_F(LevelMapTest, ButtonsShowGoalsStarsLocksAndTheCurrentLevel) {
    Build({10, 10, 10}, 30, 4);
    ProfileAssistant::Profile()->SetScore(1, 301);  // three stars
    ProfileAssistant::Profile()->SetScore(2, 200);  // equal to the second threshold: one star
    map->UpdateMap();
    EXPECT_EQ(Button(1)->shownStars(), 3);
    EXPECT_EQ(Button(2)->shownStars(), 1);
    EXPECT_EQ(Button(3)->shownStars(), 0);
    // Looks by goal: level 2 is a jelly level, level 3 a block level.
    const LevelButton& b = *Button(2);
    EXPECT_EQ(b.background->color(), b.sprites[1].background.color);
    EXPECT_EQ(Button(3)->background->color(), b.sprites[2].background.color);
    EXPECT_EQ(Button(5)->background->color(), b.locked_sprite.background.color);
    EXPECT_EQ(Button(2)->level_number->text(), "2");
    EXPECT_TRUE(Button(4)->anim->IsPlaying("Idle"));
    EXPECT_FALSE(Button(3)->anim->IsPlaying("Idle"));
}

TEST_F(LevelMapTest, ShowingTheMapPageRefreshesTheButtons) {
    Build({10, 10, 10}, 30, 4);
    WaitForPanels();
    ASSERT_TRUE(Button(6)->IsLocked());
    ProfileAssistant::Profile()->current_level = 6;
    UIAssistant::main()->ShowPage("Store");
    EXPECT_TRUE(map->shown()) << "the store stands over the map";
    WaitForPanels();
    UIAssistant::main()->ShowPage("LevelList");
    Frames(3);
    ASSERT_NE(Button(6), nullptr);
    EXPECT_FALSE(Button(6)->IsLocked());
    EXPECT_TRUE(Button(6)->anim->IsPlaying("Idle"));
}

TEST_F(LevelMapTest, UnlockingAllLevelsOpensEveryButton) {
    Build({10, 10, 10}, 30, 1);
    ASSERT_TRUE(Button(2)->IsLocked());
    ProfileAssistant::main()->UnlockAllLevels();
    EXPECT_FALSE(Button(2)->IsLocked());
    EXPECT_EQ(Button(2)->background->color(), Button(2)->sprites[1].background.color);
}

}  // namespace
}  // namespace cf
