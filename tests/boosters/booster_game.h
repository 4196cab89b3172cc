#pragma once
// The whole game scene with one of the booster boards of tests/data/boosters in play, and a
// player's hands: clicks on the interface, taps and swipes on the board, injected as input.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/field_assistant.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "boosters/booster_button.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/camera.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/headless_play.h"
#include "session/session_assistant.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf::test {

// The pixel of a cell's middle, through the board camera.
inline Vec2 CellPixel(int x, int y) {
    Camera* camera = GameCamera::main()->cam.get();
    return camera->WorldToScreenPoint(Slot::GetSlot(x, y)->gameObject().position());
}
// The pixel of the bar's button of an item (interface objects stand in pixels).
inline Vec2 ButtonPixel(const std::string& item) {
    for (BoosterButton* b : World::Current().FindAll<BoosterButton>())
        if (b->boosterItemId == item && b->gameObject().activeInHierarchy())
            return b->gameObject().position().xy();
    ADD_FAILURE() << "no button for " << item << " on screen";
    return {};
}

class BoosterGame : public ::testing::Test {
  protected:
    BoosterGame() : world_(MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, 5)), scope_(*world_) {
        world_->SetPrefs(std::make_unique<MemoryPrefStore>());
        BuildGameScene(*world_);
        const std::function<bool()> ready = HoldFirstStart(*world_);
        world_->RunUntil(ready, 10);
    }

    World& world() { return *world_; }
    SessionAssistant& session() { return *SessionAssistant::main(); }
    UserProfile& profile() { return *ProfileAssistant::Profile(); }
    int Count(const std::string& item) { return profile().Count(item); }
    std::string Page() { return UIAssistant::main()->GetCurrentPage(); }
    bool Until(const std::function<bool()>& done, float seconds = 30) {
        return world_->RunUntil(done, seconds);
    }
    // The board has rested half a second.
    bool Rest() {
        float held = 0;
        return Until([&] {
            held = session().CanIWait() ? held + world_->fixedStep : 0;
            return held > 0.5f;
        });
    }
    // Starts the board tests/data/boosters/NAME.json as the level popup's button does.
    void Start(const std::string& name) {
        LevelProfile::main() =
            ReadLevelFile(std::string(CHIPFALL_TEST_DATA_DIR) + "/boosters/" + name + ".json");
        FieldAssistant::main()->StartLevel();
        ASSERT_TRUE(Until([&] { return session().isPlaying() && Page() == "Field"; }));
        ASSERT_TRUE(Rest());
    }

    Chip* ChipAt(int x, int y) {
        Slot* s = Slot::GetSlot(x, y);
        return s ? s->GetChip() : nullptr;
    }
    // A press and a release of the mouse at a pixel, a frame each.
    void Click(Vec2 at) {
        Input& in = world_->input();
        in.SetMousePosition(at);
        in.PressMouse(0);
        world_->RunFrames(1);
        in.ReleaseMouse(0);
        world_->RunFrames(1);
    }

  private:
    std::unique_ptr<World> world_;
    WorldScope scope_;
};

}  // namespace cf::test
