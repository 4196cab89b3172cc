#include "services/services_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"
#include "services/nsdk_manager.h"

namespace cf {

void RegisterServicesTypes(World& world) {
    world.componentTypes().Register<NSdkManager>("NSdkManager");
}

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
    (void)root;
    // A root of its own, kept across scene loads; the Java side sends its messages to it by name.
    // When the bridge already lives (a later load of the game scene), the new one removes itself.
    world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
}

}  // namespace cf
