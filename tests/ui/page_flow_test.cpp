// The flows around the pages: the rate popup offered on the map, choosing a level while a popup
// animates, the level popup's play button and the map's continue button.

#include <gtest/gtest.h>

#include <functional>

#include "board/level_profile.h"
#include "page_layout.h"
#include "platform/render.h"
#include "platform/ui_controls.h"
#include "progress/progress_fixture.h"
#include "ui/service_assistant.h"
#include "ui_test_panels.h"

namespace cf {
namespace {

class RateItTest : public test::ProgressTest {
  protected:
    void Start(int currentLevel) {
        Build(false);
        UIAssistant::Page rate;
        rate.name = "RateIt";
        SceneObject* ui = &UIAssistant::main()->gameObject();
        CPanel& panel = test::MakePanel(world(), "RateIt", ui, false);
        UIAssistant::main()->CollectPanels();
        rate.panels.emplace_back(&panel);
        UIAssistant::main()->pages.push_back(rate);
        service = &world().CreateObject("Service").AddComponent<ServiceAssistant>();
        UserProfile p;
        p.current_level = currentLevel;
        SeedProfile(p);
        Frames(2);
    }
    // Visits to the map; how many offered the popup.
    int Visits(int n) {
        int offers = 0;
        for (int i = 0; i < n; ++i) {
            ui->ShowPage("Field");
            ui->ShowPage("LevelList");
            Frames(3);
            if (ui->GetCurrentPage() == "RateIt") ++offers;
        }
        return offers;
    }
    ServiceAssistant* service = nullptr;
};

TEST_F(RateItTest, BelowLevelTenItIsNeverOfferedAndDrawsNothing) {
    Start(9);
    Random before = world().random();
    EXPECT_EQ(Visits(50), 0);
    EXPECT_EQ(world().random().NextU32(), before.NextU32());
}

TEST_F(RateItTest, FromLevelTenAboutThreeVisitsInTenUntilAnswered) {
    Start(10);
    const int offers = Visits(200);
    EXPECT_GT(offers, 40);
    EXPECT_LT(offers, 80);
    service->Later();
    EXPECT_FALSE(ui->FindPanel("RateIt")->gameObject().activeSelf());
    EXPECT_EQ(prefs().GetInt("Rated", 0), 0);  // "later" holds for this run only
    EXPECT_EQ(Visits(30), 0);
}

// Every answer leaves the popup's page, so the store's close goes back to the map without it.
TEST_F(RateItTest, AnAnsweredPopupDoesNotComeBack) {
    Start(10);
    // Lambdas, not a braced list of member pointers: with g++ 12 a loop over such a list trips
    // the undefined-behaviour sanitizer (a misaligned `this` in the body).
    const std::function<void(ServiceAssistant&)> answers[] = {
        [](ServiceAssistant& s) { s.Later(); },
        [](ServiceAssistant& s) { s.NoThanks(); },
        [](ServiceAssistant& s) { s.RateIt(); },
    };
    for (const auto& answer : answers) {
        service->rate_it_showed = false;
        for (int i = 0; i < 100 && ui->GetCurrentPage() != "RateIt"; ++i)
            Visits(1);
        ASSERT_EQ(ui->GetCurrentPage(), "RateIt");
        RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
        answer(*service);
        EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
        ui->ShowPage("Store");
        ui->ShowPreviousPage();
        EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
        Frames(3);
        EXPECT_FALSE(ui->FindPanel("RateIt")->gameObject().activeSelf());
    }
}

TEST_F(RateItTest, AnAnswerIsKeptForLaterRuns) {
    prefs().SetInt("Rated", 1);
    Start(12);
    EXPECT_TRUE(service->rate_it_showed);
    EXPECT_EQ(Visits(30), 0);
    service->rate_it_showed = false;
    service->NoThanks();
    EXPECT_TRUE(service->rate_it_showed);
    EXPECT_EQ(prefs().GetInt("Rated", 0), 1);
}

class LevelChoiceTest : public test::ProgressTest {};

TEST_F(LevelChoiceTest, ChoosingALevelWhileAPopupAnimatesDoesNothing) {
    Build(false);
    SceneObject* root = &ui->gameObject();
    CPanel& popup = test::MakePanel(world(), "LevelSelectedPopup", root, true);
    ui->CollectPanels();
    UIAssistant::Page page;
    page.name = "LevelSelectedPopup";
    page.panels.emplace_back(&popup);
    ui->pages.push_back(page);
    auto one = std::make_shared<LevelProfile>();
    one->level = 1;
    auto two = std::make_shared<LevelProfile>();
    two->level = 2;
    Level::Register(one);
    Level::Register(two);
    UserProfile p;
    p["live"] = 3;
    SeedProfile(p);
    Frames(1);

    Level::LoadLevel(1);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelSelectedPopup");
    Frames(1);
    ASSERT_GT(CPanel::uiAnimation(), 0);  // the popup still grows
    Level::LoadLevel(2);
    EXPECT_EQ(LevelProfile::main(), one);
}

// The map's continue button opens the level the player has reached, and says which; a profile
// beyond the campaign (every level unlocked, or levels taken out of the data) plays on at the
// last level instead of a button that opens nothing.
TEST(ContinueButtonTest, OpensTheLevelReachedOrTheCampaignsLast) {
    test::GameScene scene({540, 960});
    const int last = Level::all().rbegin()->first;
    struct Case {
        int reached, opens;
    };
    for (const Case c : {Case{1, 1}, Case{12, 12}, Case{last, last}, Case{last + 1, last},
                         Case{9999, last}, Case{2147483647, last}}) {
        SCOPED_TRACE("reached " + std::to_string(c.reached));
        UserProfile& profile = *ProfileAssistant::Profile();
        profile.current_level = c.reached;
        profile["live"] = 5;
        scene.Show("Loading", 1);  // the map opens afresh, as after a level
        scene.Show("LevelList", 1);
        LevelProfile::main() = nullptr;
        SceneObject* button = scene.world().Find("PlayCurrent");
        ASSERT_NE(button, nullptr);
        const auto* label = button->Find("LevelLabel")->GetComponent<TextRenderer>();
        EXPECT_EQ(label->text(), "第" + std::to_string(c.opens) + "关");
        button->GetComponent<Button>()->Click();
        EXPECT_EQ(UIAssistant::main()->GetCurrentPage(), "LevelSelectedPopup");
        ASSERT_NE(LevelProfile::main(), nullptr);
        EXPECT_EQ(LevelProfile::main()->level, c.opens);
        scene.world().RunUntil([] { return CPanel::uiAnimation() == 0; }, 10);
    }
}

}  // namespace
}  // namespace cf
