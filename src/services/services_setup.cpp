#include "services/services_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterServicesTypes(World& world) { (void)world; }

void LoadServicesData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckServicesData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddServicesToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
