/*
 * Joins the subsystems into whole worlds: registers their types, loads or checks their data, and
 * builds the game or board scene. A world needs its types and data first, then its scene. GameData
 * does the loading once in a world of its own, and MakeWorld gives each new world the same data
 * without reading the files again. The scene builders end with a check that throws if a service is
 * absent.
 */
#include "game/game_setup.h"

#include <cstdlib>

#include "board/board_setup.h"
#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/level_file.h"
#include "board/level_playability.h"
#include "boosters/boosters_setup.h"
#include "chips/chips_setup.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "platform/render_settings.h"
#include "platform/world.h"
#include "progress/kelo_store_assistant.h"
#include "progress/profile_assistant.h"
#include "progress/progress_setup.h"
#include "services/ads_admob_five.h"
#include "services/nsdk_manager.h"
#include "services/services_setup.h"
#include "session/animation_assistant.h"
#include "session/control_assistant.h"
#include "session/session_assistant.h"
#include "session/session_setup.h"
#include "ui/audio_assistant.h"
#include "ui/game_camera.h"
#include "ui/level_map.h"
#include "ui/service_assistant.h"
#include "ui/ui_assistant.h"
#include "ui/ui_setup.h"

namespace cf {

namespace {

// Every lost level counts towards the AdMob wrapper's interstitial; the subscription goes with
// this scene's pages.
void LinkLossesToAds() {
    // Needs the UI already in the scene, since Require throws without it; the ads object is looked
    // up only when a page shows, and its absence is accepted there.
    UIAssistant& ui = Require(UIAssistant::main(), "UIAssistant");
    UIAssistant::onShowPage().Subscribe(ui, [](const std::string& page) {
        if (page != "YouLose") return;  // the page a lost level ends on
        if (AdsAdmobFive* ads = AdsAdmobFive::instance()) ads->ShowAdsLose();
    });
}

}  // namespace

void RegisterGameTypes(World& world) {
    RegisterBoardTypes(world);
    RegisterChipsTypes(world);
    RegisterSessionTypes(world);
    RegisterBoostersTypes(world);
    RegisterProgressTypes(world);
    RegisterUiTypes(world);
    RegisterServicesTypes(world);
}

void LoadGameData(World& world, const std::string& dataDir) {
    // Makes this world the current one while the loaders run, for code that finds its data through
    // World::Current().
    WorldScope scope(world);
    LoadBoardData(world, dataDir);
    LoadChipsData(world, dataDir);
    LoadSessionData(world, dataDir);
    LoadBoostersData(world, dataDir);
    LoadProgressData(world, dataDir);
    LoadUiData(world, dataDir);
    LoadServicesData(world, dataDir);
}

DataReport CheckGameData(const std::string& dataDir) {
    DataReport report;
    World world(1);
    WorldScope scope(world);
    RegisterGameTypes(world);
    // Runs one checker and turns its DataError into a line of the report, so that a bad file in
    // one subsystem does not keep the next ones from being checked. Other exceptions pass through.
    auto guarded = [&](void (*check)(World&, const std::string&, DataReport&)) {
        try {
            check(world, dataDir, report);
        } catch (const DataError& e) {
            report.errors.push_back(e.what());
        }
    };
    guarded(CheckBoardData);
    guarded(CheckChipsData);
    guarded(CheckSessionData);
    guarded(CheckBoostersData);
    guarded(CheckProgressData);
    guarded(CheckUiData);
    guarded(CheckServicesData);
    // The window's settings, read as the window reads them.
    guarded([](World&, const std::string& dir, DataReport&) { LoadRenderSettings(dir); });
    return report;
}

DataReport CheckLevelFiles(const std::string& dataDir, const std::vector<std::string>& files) {
    DataReport report;
    std::vector<std::shared_ptr<LevelProfile>> levels;
    for (const std::string& file : files) {
        try {
            levels.push_back(ReadLevelFile(file));
        } catch (const DataError& e) {
            // An unreadable file gives one error and is left out of the comparison with the
            // session data; the others go on. Playability problems are only warnings.
            report.errors.push_back(e.what());
            continue;
        }
        for (const PlayabilityProblem& problem : PlayabilityProblems(*levels.back()))
            report.warnings.push_back(file + ": " + problem.Sentence());
    }
    CheckLevelsAgainstSessionData(dataDir, levels, report);
    return report;
}

SceneObject& BuildGameScene(World& world) {
    WorldScope scope(world);
    SceneObject& root = world.CreateObject("Game");
    AddBoardToGameScene(world, root);
    AddChipsToGameScene(world, root);
    AddSessionToGameScene(world, root);
    AddBoostersToGameScene(world, root);
    AddProgressToGameScene(world, root);
    AddUiToGameScene(world, root);
    AddServicesToGameScene(world, root);
    // Comes after the UI is added, whose assistant it subscribes with, and inside the scope that
    // makes this world current.
    LinkLossesToAds();
    CheckGameScene();
    return root;
}

SceneObject& BuildBoardScene(World& world) {
    WorldScope scope(world);
    SceneObject& root = world.CreateObject("Game");
    AddBoardToGameScene(world, root);
    AddSessionToGameScene(world, root);
    CheckBoardScene();
    return root;
}

void CheckBoardScene() {
    // The order decides which service is named when several are absent, as the first failing
    // Require throws.
    Require(ContentAssistant::main(), "ContentAssistant");
    Require(FieldAssistant::main(), "FieldAssistant");
    Require(SessionAssistant::main(), "SessionAssistant");
    Require(AnimationAssistant::main(), "AnimationAssistant");
    Require(ControlAssistant::main(), "ControlAssistant");
}

void CheckGameScene() {
    CheckBoardScene();
    Require(ProfileAssistant::main(), "ProfileAssistant");
    Require(KeloStoreAssistant::main(), "KeloStoreAssistant");
    Require(UIAssistant::main(), "UIAssistant");
    Require(AudioAssistant::main(), "AudioAssistant");
    Require(GameCamera::main(), "GameCamera");
    Require(LevelMap::main(), "LevelMap");
    Require(ServiceAssistant::main(), "ServiceAssistant");
    Require(NSdkManager::instance(), "NSdkManager");
    Require(AdsAdmobFive::instance(), "AdsAdmobFive");
}

GameData::GameData(const std::string& dataDir)
    : dataDir_(dataDir), loaded_(std::make_unique<World>(1)) {
    RegisterGameTypes(*loaded_);
    LoadGameData(*loaded_, dataDir);
}

// Defined here because the header only declares World, and the unique_ptr needs the full type to
// delete it.
GameData::~GameData() = default;

std::unique_ptr<World> GameData::MakeWorld(uint64_t seed) const {
    auto world = std::make_unique<World>(seed);
    RegisterGameTypes(*world);
    // Registration touches only the new world and stays outside the lock. Reading `loaded` is
    // inside, since even a lookup there may create statics on first use.
    std::lock_guard<std::mutex> lock(mutex_);
    World& loaded = *loaded_;
    // What the loaders keep outside the content templates reaches a new world only through the
    // Share calls below.
    world->content().CopyTemplates(loaded.content());
    ShareBoardData(loaded, *world);
    ShareSessionData(loaded, *world);
    ShareProgressData(loaded, *world);
    ShareUiData(loaded, *world);
    ShareServicesData(loaded, *world);
    return world;
}

std::unique_ptr<World> MakeGameWorld(const std::string& dataDir, uint64_t seed) {
    // Through the shared form, so that every run and test plays on data as the simulator's
    // worlds have it.
    return GameData(dataDir).MakeWorld(seed);
}

std::string DefaultDataDir() {
    // A variable that is set but empty still counts as set and gives an empty path.
    if (const char* env = std::getenv("CHIPFALL_DATA")) return env;
    return CHIPFALL_SOURCE_DATA_DIR;
}

}  // namespace cf
