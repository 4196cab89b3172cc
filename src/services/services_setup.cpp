/*
 * Plugs the ad and channel services into a world: registers their component types and button
 * actions, fills in the settings they read and creates their long-lived objects. The settings
 * belong to a world, so they are either read from the data folder or copied from a world that has
 * them. Functions that call the bridge's static functions enter a WorldScope first, because those
 * calls take no world argument.
 */
#include "services/services_setup.h"

#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "services/ad_service_desktop.h"
#include "services/ad_settings.h"
#include "services/ads_admob_five.h"
#include "services/channel_screens.h"
#include "services/channel_settings.h"
#include "services/desktop_channel.h"
#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "services/show_ads.h"

namespace cf {

void RegisterServicesTypes(World& world) {
    world.componentTypes().Register<NSdkManager>("NSdkManager");
    world.componentTypes().Register<ShowAds>("ShowAds");
    world.componentTypes().Register<ButtonAds>("ButtonAds");
    world.componentTypes().Register<AdsAdmobFive>("AdsAdmobFive");
    RegisterAdActions(world);
    RegisterAdmobActions(world);
}

void LoadServicesData(World& world, const std::string& dataDir) {
    std::vector<std::string> errors;
    ChannelSettings settings = ReadChannelSettings(dataDir, errors);
    AdSettings ads = ReadAdSettings(dataDir, errors);
    // Both sections are read before this check and stored after it, so bad data leaves the world's
    // earlier settings untouched.
    if (!errors.empty()) throw DataError(errors.front());
    ChannelSettings::Of(world) = std::move(settings);
    AdSettings::Of(world) = std::move(ads);
    WorldScope scope(world);
    NSdkManager::SetResourceFolder(dataDir);
}

void ShareServicesData(World& loaded, World& world) {
    ChannelSettings::Of(world) = ChannelSettings::Of(loaded);
    AdSettings::Of(world) = AdSettings::Of(loaded);
    // Carries the folder between worlds: it is copied while `loaded` is current and stored once
    // `world` is.
    std::string folder;
    {
        WorldScope scope(loaded);
        folder = NSdkManager::resourceFolder();
    }
    WorldScope scope(world);
    NSdkManager::SetResourceFolder(std::move(folder));
}

void CheckServicesData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    ReadChannelSettings(dataDir, report.errors, &report.warnings);
    ReadAdSettings(dataDir, report.errors, &report.warnings);
}

void AddServicesToGameScene(World& world, SceneObject& root) {
    // The banner buttons of ui.json reach this one.
    world.CreateObject("ButtonAds", &root).AddComponent<ButtonAds>();
    // A root of its own: the Java side sends its messages to it by name. When the bridge lives
    // already (it came with the first scene), the new one removes itself.
    world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    world.CreateObject(AdsAdmobFive::kObjectName).AddComponent<AdsAdmobFive>();
}

void AddChannelBridge(World& world) {
    WorldScope scope(world);
    // Tested first so that a world that already has the bridge gets no second object. The two
    // components are tested separately, so either can be added alone.
    if (!NSdkManager::instance())
        world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    if (!AdsAdmobFive::instance())
        world.CreateObject(AdsAdmobFive::kObjectName).AddComponent<AdsAdmobFive>();
}

void UseDesktopChannelScreens(World& world) {
    WorldScope scope(world);
    NSdkManager::SetJavaBridge(std::make_unique<DesktopChannel>(world, ChannelSettings::Of(world)));
    AdsAdmobFive::SetClient(std::make_unique<DesktopAdService>(world, AdSettings::Of(world)));
}

std::vector<std::string> BridgeCallNames(World& world) {
    WorldScope scope(world);
    std::vector<std::string> names;
    // The cast gives null for a Java layer that is not a DesktopJavaBridge, and the list then
    // stays empty.
    if (auto* desktop = dynamic_cast<DesktopJavaBridge*>(&NSdkManager::appJavaBridge()))
        for (const DesktopJavaBridge::Call& call : desktop->calls())
            names.push_back(call.method);
    return names;
}

}  // namespace cf
