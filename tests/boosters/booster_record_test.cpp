// A player's own booster uses, recorded as the window records them and played again: the bar's
// presses, the targets (a tap, the hand's swipe), a page closed unused and plain swipes go in at
// the frames the game took them, and the replay ends with the same summary. A visit to the store
// or the pause page, which a replay does not make again, is told apart.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "board/level_file.h"
#include "board/slot.h"
#include "board/utils.h"
#include "booster_game.h"
#include "boosters/booster_button.h"
#include "boosters/booster_cut.h"
#include "boosters/booster_finger.h"
#include "boosters/booster_switch.h"
#include "platform/application_events.h"
#include "platform/camera.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/headless_play.h"
#include "session/session_assistant.h"
#include "support/level_play.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"
#include "ui/ui_assistant.h"

namespace cf::test {
namespace {

using Recorded = std::vector<std::pair<long long, PlayOptions::Scripted>>;

bool TargetAwaited() {
    World& w = World::Current();
    const auto waits = [](const BoosterPageAction* a) { return a && a->waitingForTarget(); };
    return waits(w.FindFirst<BoosterCut>()) || waits(w.FindFirst<BoosterFinger>()) ||
           waits(w.FindFirst<BoosterSwitch>());
}

// A person at the board. Each gesture waits for its moment (the board page at rest for a third
// of a second, or a booster waiting for its target), then feeds its input a frame at a time.
class Hands {
  public:
    using Frame = std::function<void(Input&)>;
    struct Gesture {
        bool onTarget = false;  // waits for an armed booster, else for the board at rest
        std::function<std::vector<Frame>()> frames;  // made as the moment comes
    };

    void Click(std::function<Vec2()> at, bool onTarget = false) {
        gestures_.push_back({onTarget, [at] {
                                 const Vec2 p = at();
                                 return std::vector<Frame>{[p](Input& in) {
                                                               in.SetMousePosition(p);
                                                               in.PressMouse(0);
                                                           },
                                                           [](Input& in) { in.ReleaseMouse(0); }};
                             }});
    }
    void Swipe(int x, int y, Side side, bool onTarget = false) {
        gestures_.push_back(
            {onTarget, [x, y, side] {
                 const Vec2 from = CellPixel(x, y);
                 const Vec2 to =
                     CellPixel(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
                 const Vec2 far = from + (to - from) * 2;
                 return std::vector<Frame>{[from](Input& in) {
                                               in.SetMousePosition(from);
                                               in.PressMouse(0);
                                           },
                                           [far](Input& in) { in.SetMousePosition(far); },
                                           [](Input& in) { in.ReleaseMouse(0); }};
             }});
    }
    void Back() {
        gestures_.push_back(
            {true, [] { return std::vector<Frame>{[](Input& in) { in.PressBack(); }}; }});
    }

    // Before each frame; true until the last gesture is made and the board page rests again.
    bool operator()(World& world) {
        const SessionAssistant* s = SessionAssistant::main();
        const bool field = UIAssistant::main()->GetCurrentPage() == "Field";
        rest_ = s->AtRestAndLanded() && field ? rest_ + 1 : 0;
        if (frames_.empty() && next_ < gestures_.size()) {
            const Gesture& g = gestures_[next_];
            if (g.onTarget ? TargetAwaited() : rest_ > 20) {
                frames_ = g.frames();
                ++next_;
                at_ = 0;
            }
        }
        if (!frames_.empty()) {
            frames_[at_++](world.input());
            if (at_ == frames_.size()) frames_.clear();
        }
        return next_ < gestures_.size() || !frames_.empty() || rest_ <= 20;
    }

  private:
    std::vector<Gesture> gestures_;
    size_t next_ = 0;
    std::vector<Frame> frames_;
    size_t at_ = 0;
    int rest_ = 0;
};

std::string Text(const PlayOptions::Scripted& move) {
    if (const auto* swap = std::get_if<PlayOptions::Swap>(&move))
        return "swap " + std::to_string(swap->x) + "," + std::to_string(swap->y);
    if (const auto* step = std::get_if<BoosterStep>(&move))
        return std::string(BoosterStepName(step->kind)) + " " + step->ToText();
    return "booster " + std::get<BoosterUse>(move).ToText();
}

// The first plain chip the finger takes, counted from the bottom-left cell.
Vec2 FirstPlainChip() {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (const Slot* s = Slot::GetSlot(x, y); s && BoosterFinger::Accepts(*s))
                return CellPixel(x, y);
    throw std::runtime_error("no plain chip for the finger");
}

TEST(BoosterRecord, APlayersBoosterUsesReplayToTheSameSummary) {
    const std::string board = std::string(CHIPFALL_TEST_DATA_DIR) + "/boosters/spoon.json";
    PlayOptions play;
    play.give = {{"spoon", 1}, {"finger", 1}, {"hand", 1}, {"shaker", 1}};
    Hands hands;
    hands.Click([] { return ButtonPixel("spoon"); });
    hands.Click([] { return CellPixel(2, 2); }, true);
    hands.Click([] { return ButtonPixel("finger"); });
    hands.Back();  // the finger's page closes unused
    hands.Click([] { return ButtonPixel("hand"); });
    hands.Swipe(0, 0, Side::Right, true);
    hands.Swipe(5, 5, Side::Bottom);  // a plain swipe, made or refused alike
    hands.Click([] { return ButtonPixel("shaker"); });
    hands.Click([] { return ButtonPixel("finger"); });
    hands.Click(&FirstPlainChip, true);
    play.player = std::ref(hands);
    Recorded moves;
    play.recordsPlayer = true;
    play.onMove = [&moves](long long frame, const PlayOptions::Scripted& move) {
        moves.emplace_back(frame, move);
    };
    const LevelPlay recorded = PlayLevel(ReadLevelFile(board), play, 21);

    std::vector<std::string> texts;
    for (const auto& [frame, move] : moves)
        texts.push_back(Text(move));
    ASSERT_EQ(texts.size(), 10u) << ::testing::PrintToString(texts);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6),
              (std::vector<std::string>{"press spoon", "target spoon:2,2", "press finger",
                                        "close finger", "press hand", "target hand:0,0,right"}));
    EXPECT_EQ(texts[6], "swap 5,5");
    EXPECT_EQ(texts[7], "press shaker");
    EXPECT_EQ(texts[8], "press finger");
    EXPECT_EQ(texts[9].rfind("target finger:", 0), 0u) << texts[9];
    for (const char* item : {"spoon", "finger", "hand", "shaker"})
        EXPECT_EQ(recorded.outcome.summary["inventory"][item], 0) << item;

    PlayOptions replay;
    replay.give = play.give;
    for (const auto& [frame, move] : moves) {
        replay.script.push_back(move);
        replay.scriptFrames.push_back(frame);
    }
    const LevelPlay replayed = PlayLevel(ReadLevelFile(board), replay, 21);
    EXPECT_EQ(replayed.outcome.summary.dump(), recorded.outcome.summary.dump());
}

// What a replay would not make again is told rather than dropped: the store, which a press on a
// booster the player has none of opens, and the pause page. Neither is a move.
TEST(BoosterRecord, AVisitToTheStoreOrThePausePageIsToldAsUnkept) {
    const struct {
        const char* name;
        std::function<void(World&)> open;
        const char* told;
    } cases[] = {
        {"store",
         [](World& w) {
             w.input().SetMousePosition(ButtonPixel("spoon"));
             w.input().PressMouse(0);
         },
         "the store was opened"},
        {"pause", [](World& w) { ApplicationEvents::Of(w).onPause.Raise(true); },
         "the pause page was shown"},
    };
    const std::string board = std::string(CHIPFALL_TEST_DATA_DIR) + "/boosters/spoon.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At rest: open the page; on it: the back key; back on the board at rest: done.
        int stage = 0, rest = 0;
        PlayOptions play;
        play.player = [&](World& w) {
            const std::string page = UIAssistant::main()->GetCurrentPage();
            rest = SessionAssistant::main()->AtRestAndLanded() && page == "Field" ? rest + 1 : 0;
            w.input().ReleaseMouse(0);
            if (stage == 0 && rest > 20) {
                c.open(w);
                ++stage;
            } else if (stage == 1 && page != "Field" && CPanel::uiAnimation() == 0) {
                w.input().PressBack();
                ++stage;
            }
            return stage < 2 || rest <= 20;
        };
        Recorded moves;
        std::vector<std::pair<long long, std::string>> told;
        play.recordsPlayer = true;
        play.onMove = [&moves](long long frame, const PlayOptions::Scripted& move) {
            moves.emplace_back(frame, move);
        };
        play.onUnkept = [&told](long long frame, const std::string& what) {
            told.emplace_back(frame, what);
        };
        PlayLevel(ReadLevelFile(board), play, 21);
        EXPECT_EQ(stage, 2);
        EXPECT_TRUE(moves.empty());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].second, c.told);
        EXPECT_GT(told[0].first, 20);
    }
}

TEST(BoosterRecord, AReplayedStepTheGameIsNotReadyForIsAClearError) {
    // A target with no booster armed: the play would go on differently, so it stops there.
    PlayOptions replay;
    replay.give = {{"spoon", 1}};
    replay.script = {BoosterStep{BoosterStep::Kind::Target, {BoosterUse::Kind::Spoon, 2, 2}}};
    replay.scriptFrames = {30};
    const std::string board = std::string(CHIPFALL_TEST_DATA_DIR) + "/boosters/spoon.json";
    try {
        PlayLevel(ReadLevelFile(board), replay, 21);
        FAIL() << "the step was made";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(),
                     "the replay's move at frame 30 (target spoon:2,2): no spoon waits for its "
                     "target");
    }
}

}  // namespace
}  // namespace cf::test
