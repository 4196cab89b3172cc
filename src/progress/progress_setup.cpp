#include "progress/progress_setup.h"

#include <filesystem>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "platform/content.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "progress/kelo_store_assistant.h"
#include "progress/kelo_store_purchaser.h"
#include "progress/live_system_assistant.h"
#include "progress/profile_assistant.h"
#include "progress/store_catalogue.h"

namespace cf {

namespace {

constexpr const char* kStoreFile = "store.json";

// The first start goes straight into level 1, unless a level was chosen meanwhile (a tool that
// plays a level of its own on a fresh profile).
void StartFirstLevel() {
    World& world = World::Current();
    if (LevelProfile::main()) return;
    std::shared_ptr<LevelProfile> first = Level::Get(1);
    if (!first) {
        world.log().Error("Profile", "first start: there is no level 1");
        return;
    }
    LevelProfile::main() = first;
    Require(FieldAssistant::main(), "FieldAssistant").StartLevel();
}

}  // namespace

void RegisterProgressTypes(World& world) {
    auto& types = world.componentTypes();
    types.Register<ProfileAssistant>("ProfileAssistant");
    types.Register<LiveSystemAssistant>("LiveSystemAssistant");
    types.Register<KeloStoreAssistant>("KeloStoreAssistant");
    types.Register<KeloStorePurchaser>("KeloStorePurchaser");
}

void LoadProgressData(World& world, const std::string& dataDir) {
    // Required, as `chipfall check` has it: a game whose store shows nothing is a broken one.
    WorldStoreCatalogue(world) = LoadStoreCatalogue(dataDir + "/" + kStoreFile);
}

void ShareProgressData(World& loaded, World& world) {
    WorldStoreCatalogue(world) = WorldStoreCatalogue(loaded);
}

void CheckProgressData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    const std::string path = dataDir + "/" + kStoreFile;
    ReadStoreCatalogue(path, report.errors, report.warnings);
}

void AddProgressToGameScene(World& world, SceneObject& root) {
    ProfileAssistant::links().startFirstLevel = StartFirstLevel;
    world.CreateObject("ProfileAssistant", &root).AddComponent<ProfileAssistant>();
    world.CreateObject("LiveSystemAssistant", &root).AddComponent<LiveSystemAssistant>();
    auto& store =
        world.CreateObject("KeloStoreAssistant", &root).AddComponent<KeloStoreAssistant>();
    store.items = WorldStoreCatalogue(world).items;
}

}  // namespace cf
