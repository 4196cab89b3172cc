#include "ui/ui_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterUiTypes(World& world) { (void)world; }

void LoadUiData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckUiData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddUiToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
