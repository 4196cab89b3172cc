/*
 * Plugs the level map into a world in separate steps: component types, data, data check and scene
 * object. Loading and checking parse the same file but treat trouble differently: loading throws
 * and stores nothing, while checking collects every problem in a report and leaves the world's map
 * and content as they were. A loaded map ends up in two places, the button template in the world's
 * content and the rest behind `MapData::Of`.
 */
#include "ui/level_map_setup.h"

#include <filesystem>

#include "board/level_profile.h"
#include "platform/content.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/level_button.h"
#include "ui/level_map.h"
#include "ui/level_map_data.h"
#include "ui/map_location.h"

namespace cf {

namespace fs = std::filesystem;

namespace {

// With the default mapSize of 1024 the map is 10.24 units wide and its ground five times that,
// 51.2, so it starts near x = 974, well clear of a board around 0.
constexpr Vec3 kMapOrigin{1000, 0, 0};

}  // namespace

void RegisterMapTypes(World& world) {
    auto& types = world.componentTypes();
    types.Register<LevelMap>("LevelMap");
    types.Register<MapLocation>("MapLocation");
    types.Register<LevelButton>("LevelButton");
    types.Register<LevelButtonLocker>("LevelButtonLocker");
}

void LoadMapData(World& world, const std::string& dataDir) {
    const std::string path = dataDir + "/" + kMapFile;
    std::error_code ec;
    // With an error code `exists` does not throw: a path that can't be examined counts as missing
    // too.
    if (!fs::exists(path, ec)) return;  // a test's data folder: no map
    auto doc = std::make_shared<JsonDoc>(JsonDoc::ReadFile(path));
    std::vector<std::string> warnings;
    MapData map = ParseMapData(doc, warnings);
    // Must come before the two stores below, so that a map with problems reaches neither the
    // content nor the world.
    doc->ThrowIfProblems();
    world.content().Add(kLevelButtonTemplate, *map.button);
    MapData::Of(world) = std::make_shared<const MapData>(std::move(map));
}

void CheckMapData(World& world, const std::string& dataDir, DataReport& report) {
    WorldScope scope(world);
    const std::string path = dataDir + "/" + kMapFile;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // As a folder without sounds plays silently, one without a map shows none.
        report.warnings.push_back(path + ": missing; the game shows no level map");
        return;
    }
    // The report may already hold errors from other checks, so only growth counts: 2 before and 2
    // after means this map is sound enough for the level check at the end.
    const size_t errorsBefore = report.errors.size();
    MapData map;
    try {
        auto doc = std::make_shared<JsonDoc>(JsonDoc::ReadFile(path));
        map = ParseMapData(doc, report.warnings);
        doc->TakeProblems(report.errors);
    } catch (const DataError& e) {
        report.errors.push_back(e.what());
        return;
    }
    if (map.button) {
        // The button's components and properties, as the game will make it.
        Content content(world);
        content.Add(kLevelButtonTemplate, *map.button);
        content.Validate(report.errors);
        bool hasButton = false;
        for (const ObjectTemplate::Part& part : map.button->components)
            hasButton = hasButton || part.type == "LevelButton";
        if (!hasButton)
            report.errors.push_back(path + ": button: the template has no LevelButton component");
        if (map.button->tag != "LevelButton")
            report.errors.push_back(path +
                                    ": button: the tag must be \"LevelButton\", or taps miss it");
    }
    if (report.errors.size() == errorsBefore)
        CheckMapAgainstLevels(map, static_cast<int>(Level::all().size()), path, report.warnings);
}

void AddMapToGameScene(World& world, SceneObject& root) {
    SceneObject& o = world.CreateObject("LevelMap", &root);
    o.SetPosition(kMapOrigin);
    o.AddComponent<LevelMap>();
    // Captures nothing and looks the map up at each call, so the link holds no pointer to this
    // scene's map.
    ProfileAssistant::links().updateLevelMap = [] {
        LevelMap* map = LevelMap::main();
        map->UpdateMapParameters();
        map->UpdateMap();
    };
}

}  // namespace cf
