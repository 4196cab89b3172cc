// A scene is checked once, where it is built, for every long-lived component its code reaches
// without guards: a scene that lacks one is refused with its name.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/board_setup.h"
#include "boosters/boosters_setup.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "progress/progress_setup.h"
#include "services/services_setup.h"
#include "session/session_setup.h"
#include "support/param_names.h"
#include "support/test_world.h"
#include "ui/ui_setup.h"

namespace cf {
namespace {

using AddSubsystem = void (*)(World&, SceneObject&);

struct Subsystem {
    const char* name;
    AddSubsystem add;
};

const Subsystem kSubsystems[] = {
    {"board", AddBoardToGameScene},
    {"session", AddSessionToGameScene},
    {"boosters", AddBoostersToGameScene},
    {"progress", AddProgressToGameScene},
    {"ui", AddUiToGameScene},
    {"services", AddServicesToGameScene},
};

struct LeftOut {
    std::string name;  // the subsystem whose part of the scene is left out
    std::string missing;
};
void PrintTo(const LeftOut& c, std::ostream* os) {
    *os << "without_" << c.name;
}

std::string MessageOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const GameError& e) {
        return e.what();
    }
    return "";
}

class SceneCheckTest : public test::WorldTest, public ::testing::WithParamInterface<LeftOut> {
  protected:
    SceneCheckTest() { LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR); }
};

// Named by the check, or earlier by the first part of the scene that reaches it while it is
// built (the pages' labels read the store).
TEST_P(SceneCheckTest, AGameSceneWithoutAPieceNamesIt) {
    const std::string message = MessageOf([this] {
        SceneObject& root = world().CreateObject("Game");
        for (const Subsystem& part : kSubsystems)
            if (part.name != GetParam().name) part.add(world(), root);
        CheckGameScene();
    });
    EXPECT_EQ(message, "the scene has no " + GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(Subsystems, SceneCheckTest,
                         ::testing::Values(LeftOut{"board", "ContentAssistant"},
                                           LeftOut{"progress", "KeloStoreAssistant"},
                                           LeftOut{"ui", "UIAssistant"},
                                           LeftOut{"services", "NSdkManager"}),
                         test::ParamName());

using BuiltSceneTest = test::WorldTest;

TEST_F(BuiltSceneTest, TheBoardSceneHoldsWhatABoardNeeds) {
    LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
    BuildBoardScene(world());
    EXPECT_EQ(MessageOf(CheckBoardScene), "");
    // The board scene has no interface and no profile: it is no game scene.
    EXPECT_EQ(MessageOf(CheckGameScene), "the scene has no ProfileAssistant");
}

TEST_F(BuiltSceneTest, TheGameSceneIsComplete) {
    LoadGameData(world(), CHIPFALL_SOURCE_DATA_DIR);
    BuildGameScene(world());
    EXPECT_EQ(MessageOf(CheckGameScene), "");
}

}  // namespace
}  // namespace cf
