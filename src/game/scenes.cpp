#include "game/scenes.h"

#include "game/game_setup.h"
#include "platform/world.h"
#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "ui/start_scenes.h"
#include "ui/ui_setup.h"

namespace cf {

namespace {

// The bridge lives from the first scene on; a later scene's own bridge removes itself.
void MakeBridge(World& world) {
    if (!NSdkManager::instance())
        world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
}

void LinkStartGame() {
    auto& links = StartGame::links();
    links.getChannel = [] {
        NSdkManager* sdk = NSdkManager::instance();
        if (!sdk) return std::string();
        if (sdk->channel.empty())
            sdk->channel = NSdkManager::appJavaBridge().CallStatic("getChannel", {});
        return sdk->channel;
    };
    links.call = [](const std::string& operation) {
        if (NSdkManager::instance()) NSdkManager::appJavaBridge().CallStatic(operation, {});
    };
}

}  // namespace

void RegisterScenes(World& world) {
    world.RegisterScene(kLoadingScene, [](World& w) {
        WorldScope scope(w);
        MakeBridge(w);
        BuildUiScene(w, "Loading");
    });
    world.RegisterScene(kStartScene, [](World& w) {
        WorldScope scope(w);
        MakeBridge(w);
        LinkStartGame();
        BuildUiScene(w, "Start");
    });
    world.RegisterScene(kGameScene, [](World& w) { BuildGameScene(w); });
}

}  // namespace cf
