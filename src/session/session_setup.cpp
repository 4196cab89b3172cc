#include "session/session_setup.h"

#include "game/game_setup.h"
#include "platform/world.h"

namespace cf {

void RegisterSessionTypes(World& world) { (void)world; }

void LoadSessionData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckSessionData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    (void)dataDir;
    (void)report;
}

void AddSessionToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
}

}  // namespace cf
