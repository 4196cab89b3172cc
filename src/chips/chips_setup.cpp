#include "chips/chips_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterChipsTypes(World& world) { (void)world; }

void LoadChipsData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckChipsData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddChipsToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
