#include "progress/progress_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterProgressTypes(World& world) { (void)world; }

void LoadProgressData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckProgressData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddProgressToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
