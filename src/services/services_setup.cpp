#include "services/services_setup.h"

#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "services/channel_screens.h"
#include "services/channel_settings.h"
#include "services/desktop_channel.h"
#include "services/nsdk_manager.h"

namespace cf {

void RegisterServicesTypes(World& world) {
    world.componentTypes().Register<NSdkManager>("NSdkManager");
}

void LoadServicesData(World& world, const std::string& dataDir) {
    std::vector<std::string> errors;
    ChannelSettings settings = ReadChannelSettings(dataDir, errors);
    if (!errors.empty()) throw DataError(errors.front());
    ChannelSettings::Of(world) = std::move(settings);
    WorldScope scope(world);
    NSdkManager::SetResourceFolder(dataDir);
}

void CheckServicesData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    ReadChannelSettings(dataDir, report.errors, &report.warnings);
}

void AddServicesToGameScene(World& world, SceneObject& root) {
    (void)root;
    // A root of its own: the Java side sends its messages to it by name. When the bridge lives
    // already (it came with the first scene), the new one removes itself.
    world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
}

void AddChannelBridge(World& world) {
    WorldScope scope(world);
    if (NSdkManager::instance()) return;
    world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
}

void UseDesktopChannelScreens(World& world) {
    WorldScope scope(world);
    NSdkManager::SetJavaBridge(std::make_unique<DesktopChannel>(world, ChannelSettings::Of(world)));
}

}  // namespace cf
