#pragma once
// data/map.json: the map sections ("locations") from the bottom of the map to the top, the
// scenery props they are drawn with and the level button template.
//
//   {"mapSize": 1024, "friction": 10, "spawnOffset": 0.1,   map width in pixels (100 a unit),
//                                                           inertia decay, spawn margin
//    "pathWidth": 0.7,
//    "props": {"tree": [{"shape": "circle", "size": [1, 1],  a prop is a list of shapes; a
//                        "offset": [0, 1], "color": "leaf"}]},  colour names a palette entry
//                                                           of the location, or is "#rrggbb"
//    "button": {...},                                       content template "LevelButton"
//    "locations": [
//      {"name": "Meadow", "height": 20,                     origin = bottom joint (0, 0),
//                                                           top joint (0, height)
//       "palette": {"ground": "#..", "path": "#..", "pathEdge": "#..", "leaf": "#.."},
//       "background": {"shape": "square", "color": "#..",   the board background of its
//                      "glyph": "none", "aspect": 0.5625},  levels
//       "path": [[0, 0], [1.5, 2], ...],                    the winding road, joint to joint
//       "slots": [[0.8, 1.5], ...],                         level buttons, in level order
//       "scenery": [{"prop": "tree", "at": [3, 4], "scale": 1.2, "flip": false}]}]}
//
// Every problem is reported with its place; the map needs at least one location.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/math.h"
#include "platform/render.h"
#include "ui/field_background.h"

namespace cf {

class JsonDoc;

class World;

// A colour given in the data: a palette name or a fixed colour.
struct MapColour {
    std::string role;  // empty: `fixed`
    Color fixed = Color::white();
};

struct MapPropPart {
    Shape shape = Shape::Circle;
    Vec2 size{1, 1};
    Vec2 offset{};
    float rotation = 0;
    MapColour color;
    std::optional<MapColour> outline;
    Glyph glyph = Glyph::None;
    MapColour glyphColor;
};

struct MapScenery {
    std::string prop;
    Vec2 at;
    float scale = 1;
    bool flip = false;
};

struct MapLocationDef {
    std::string name;
    float height = 20;
    std::map<std::string, Color> palette;
    FieldBackground::Picture background;
    std::vector<Vec2> path;
    std::vector<Vec2> slots;
    std::vector<MapScenery> scenery;
    std::string where;  // "map.json: locations[2] 'Lake'" for messages
};

struct MapData {
    float mapSize = 1024;
    float friction = 10;
    float spawnOffset = 0.1f;
    float pathWidth = 0.7f;
    std::map<std::string, std::vector<MapPropPart>> props;
    std::optional<ObjectTemplate> button;
    std::vector<MapLocationDef> locations;

    // The colour a part asks for in a location: its palette entry, or white when it has none
    // (the check reports that).
    static Color Resolve(const MapColour& c, const MapLocationDef& location);
    // The map's width in world units.
    float width() const { return mapSize / 100; }

    // The map data of a world; empty until loaded.
    static std::shared_ptr<const MapData>& Of(World& world);
};

constexpr const char* kMapFile = "map.json";
// The road's edge, drawn under it, is this much wider than the road (`pathWidth`).
constexpr float kPathEdgeWidth = 1.4f;
constexpr const char* kLevelButtonTemplate = "LevelButton";

// Reads the map, adding every problem to the document (and doubtful data to `warnings`), each
// with its line and column. The button template keeps the document for its places.
MapData ParseMapData(const std::shared_ptr<JsonDoc>& doc, std::vector<std::string>& warnings);
// The same for a value in memory (no lines and columns), problems onto `errors`.
MapData ParseMapData(const nlohmann::json& j, const std::string& file,
                     std::vector<std::string>& errors, std::vector<std::string>& warnings);

// The warnings that need the campaign: a map with fewer level slots than levels leaves the
// last levels without a button. More slots than levels is fine (the map goes on).
void CheckMapAgainstLevels(const MapData& map, int levelCount, const std::string& file,
                           std::vector<std::string>& warnings);

}  // namespace cf
