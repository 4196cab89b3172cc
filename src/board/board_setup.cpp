#include "board/board_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterBoardTypes(World& world) { (void)world; }

void LoadBoardData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckBoardData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddBoardToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
