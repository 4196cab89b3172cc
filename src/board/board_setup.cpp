/*
 * Connects the board to a World: registers its component types, loads or checks its data, and adds
 * its assistants to the game scene. The level calls take no world, so a WorldScope makes the
 * intended one current before they are used. Loading stops at the first exception, while checking
 * collects problems in the report and goes on.
 */
#include "board/board_setup.h"

#include <filesystem>

#include "board/content_assistant.h"
#include "board/field_assistant.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "board/slot_generator.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "platform/content.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "ui/game_camera.h"

namespace cf {

namespace {
std::string ContentPath(const std::string& dataDir) {
    return dataDir + "/content.json";
}
std::string LevelsPath(const std::string& dataDir) {
    return dataDir + "/levels";
}
}  // namespace

void RegisterBoardTypes(World& world) {
    auto& t = world.componentTypes();
    t.Register<Slot>("Slot");
    t.Register<SlotForChip>("SlotForChip");
    t.Register<SlotGravity>("SlotGravity");
    t.Register<SlotTeleport>("SlotTeleport");
    t.Register<SlotGenerator>("SlotGenerator");
    t.Register<FieldAssistant>("FieldAssistant");
    t.Register<ContentAssistant>("ContentAssistant");
}

void LoadBoardData(World& world, const std::string& dataDir) {
    WorldScope scope(world);
    world.content().LoadFile(ContentPath(dataDir));
    LoadLevels(LevelsPath(dataDir));
}

void ShareBoardData(World& loaded, World& world) {
    std::map<int, std::shared_ptr<LevelProfile>> levels;
    {
        // The same Level::all() serves both worlds, depending on the scope, so this scope must end
        // before the one for `world` begins. The map is copied and not moved, which leaves
        // `loaded` its own; the copies point to the same level records.
        WorldScope scope(loaded);
        levels = Level::all();
    }
    WorldScope scope(world);
    Level::all() = std::move(levels);  // nothing changes a level's record once it is read
}

void CheckBoardData(World& world, const std::string& dataDir, DataReport& report) {
    WorldScope scope(world);
    // A content file that fails to load skips Validate, but the levels below are still checked, so
    // one run reports on both.
    try {
        world.content().LoadFile(ContentPath(dataDir));
        world.content().Validate(report.errors);
    } catch (const DataError& e) {
        report.errors.push_back(e.what());  // every problem of the file, one a line
    }
    if (!std::filesystem::is_directory(LevelsPath(dataDir)))
        report.errors.push_back(LevelsPath(dataDir) + ": no level folder");
    CheckLevels(LevelsPath(dataDir), report);
}

void AddBoardToGameScene(World& world, SceneObject& root) {
    WorldScope scope(world);
    world.CreateObject("ContentAssistant", &root).AddComponent<ContentAssistant>();
    world.CreateObject("FieldAssistant", &root).AddComponent<FieldAssistant>();

    // The camera fits the board in play.
    GameCamera::fieldSize() = [] {
        // Looked up at each call and not captured, so the camera gets the size of the board that
        // is current then, and no reference to an old FieldAssistant is kept.
        const FieldAssistant& fa = Require(FieldAssistant::main(), "FieldAssistant");
        return GameCamera::FieldSize{fa.width(), fa.height(), fa.slotoffset};
    };
}

}  // namespace cf
