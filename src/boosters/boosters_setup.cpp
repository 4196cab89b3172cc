#include "boosters/boosters_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterBoostersTypes(World& world) { (void)world; }

void LoadBoostersData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckBoostersData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddBoostersToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
