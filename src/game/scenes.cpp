/*
 * Registers the builders of the loading, start and game scenes with a world. The first two are
 * built from UI scenes by name, after the channel bridge is added; the start scene also has its
 * links to the SDK manager set before it is built.
 */
#include "game/scenes.h"

#include "game/game_setup.h"
#include "platform/world.h"
#include "services/nsdk_manager.h"
#include "services/services_setup.h"
#include "ui/start_scenes.h"
#include "ui/ui_setup.h"

namespace cf {

namespace {

void LinkStartGame() {
    auto& links = StartGame::links();
    links.getChannel = [] {
        // Looked up at each call rather than captured, so a manager that is absent gives an empty
        // channel or no action.
        NSdkManager* sdk = NSdkManager::instance();
        return sdk ? sdk->getChannel() : std::string();
    };
    links.call = [](const std::string& operation) {
        NSdkManager* sdk = NSdkManager::instance();
        if (!sdk) return;
        // An operation not named here does nothing.
        if (operation == "showRate")
            sdk->showRate();
        else if (operation == "showMoreGame")
            sdk->showMoreGame();
        else if (operation == "showExit")
            sdk->showExit();
        else if (operation == "showPrivacyPolicy")
            sdk->showPrivacyPolicy();
        else if (operation == "hideBannerAd")
            sdk->hideBannerAd("", nullptr);
    };
}

}  // namespace

void RegisterScenes(World& world) {
    world.RegisterScene(kLoadingScene, [](World& w) {
        // Makes `w` current while its scene is built.
        WorldScope scope(w);
        AddChannelBridge(w);
        BuildUiScene(w, "Loading");
    });
    world.RegisterScene(kStartScene, [](World& w) {
        WorldScope scope(w);
        AddChannelBridge(w);
        LinkStartGame();
        BuildUiScene(w, "Start");
    });
    world.RegisterScene(kGameScene, [](World& w) { BuildGameScene(w); });
}

}  // namespace cf
