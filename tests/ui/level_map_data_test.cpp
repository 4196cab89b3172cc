// Reading data/map.json: every problem named with its place, and the map against the campaign.

#include "ui/level_map_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/stroke.h"
#include "support/stroke_checks.h"

namespace cf {
namespace {

using json = nlohmann::json;

// A sound map of one section; `edit` spoils it.
json SoundMap() {
    // The parts depend on each other: the path must run from [0, 0] to [0, height], the scenery
    // names a prop, and the prop names a palette colour. Change one and the others have to follow.
    return json::parse(R"({
      "props": {"tree": [{"shape": "circle", "color": "leaf"}]},
      "button": {"tag": "LevelButton", "components": [{"type": "LevelButton"}]},
      "locations": [{
        "name": "Meadow", "height": 10,
        "palette": {"ground": "#00ff00", "path": "#ffffff", "pathEdge": "#888888",
                    "leaf": "#008800"},
        "background": {"color": "#203020"},
        "path": [[0, 0], [2, 5], [0, 10]],
        "slots": [[1, 2], [2, 5]],
        "scenery": [{"prop": "tree", "at": [-3, 4]}]}]})");
}

// Joins the errors one to a line, so a caller can compare with an empty text or search for a
// phrase. Warnings are dropped unless the caller passes a list for them.
std::string Errors(const json& j, std::vector<std::string>* warnings = nullptr) {
    std::vector<std::string> errors, w;
    ParseMapData(j, "map.json", errors, warnings ? *warnings : w);
    std::string all;
    for (const std::string& e : errors)
        all += e + "\n";
    return all;
}

TEST(LevelMapData, ASoundMapReads) {
    std::vector<std::string> errors, warnings;
    MapData map = ParseMapData(SoundMap(), "map.json", errors, warnings);
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(map.locations.size(), 1u);
    EXPECT_EQ(map.locations[0].slots.size(), 2u);
    EXPECT_EQ(map.locations[0].background.color,
              (Color{0x20 / 255.0f, 0x30 / 255.0f, 0x20 / 255.0f, 1}));
    // The prop stores the colour by name, and Resolve looks it up in the palette of the section it
    // stands in. The same prop can therefore differ between sections.
    EXPECT_EQ(MapData::Resolve(map.props.at("tree")[0].color, map.locations[0]),
              (Color{0, 0x88 / 255.0f, 0, 1}));
}

// The game's own roads, at their widths on a portrait and a landscape window (pixels a unit),
// stroke without a triangle over another at any bend: no seams or spikes on the map.
TEST(LevelMapData, TheGamesRoadsStrokeWithoutOverlaps) {
    std::ifstream in(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/" + kMapFile);
    std::vector<std::string> errors, warnings;
    const MapData map = ParseMapData(json::parse(in), kMapFile, errors, warnings);
    ASSERT_TRUE(errors.empty()) << errors.front();
    StrokeMesh mesh;
    // Every road is tried at two scales and two widths, the road itself and its wider edge,
    // because a bend that is clean when narrow can fold over itself when wide.
    for (const MapLocationDef& loc : map.locations)
        for (float pixelsPerUnit : {52.7f, 41.5f})
            for (float width : {map.pathWidth, map.pathWidth * kPathEdgeWidth}) {
                std::vector<Vec2> line;
                for (Vec2 p : loc.path)
                    line.push_back(p * pixelsPerUnit);
                // The points are scaled to pixels first and the width with them; the division by 2
                // passes half the width.
                BuildStroke(line, width * pixelsPerUnit / 2, 1, mesh);
                EXPECT_EQ(test::OverlappingTriangles(mesh), "")
                    << loc.name << " at " << pixelsPerUnit << " pixels a unit, width " << width;
            }
}

TEST(LevelMapData, ProblemsAreNamedWithTheirPlace) {
    struct Case {
        const char* pointer;  // where the bad value goes
        const char* value;    // JSON; "null" removes the field
        const char* message;
    } cases[] = {
        {"/locations", "[]", "map.json: 'locations' must list at least one map section"},
        {"/locations/0/height", "null", "locations[0] 'Meadow': 'height' is missing"},
        {"/locations/0/height", "-3", "'height' must be a number from 2 to 1000"},
        {"/locations/0/colour", "1", "unknown field 'colour'"},
        {"/locations/0/palette/path", "null", "the palette needs the colour 'path'"},
        {"/locations/0/palette/leaf", "null",
         "prop 'tree' part 0: the palette has no colour 'leaf'"},
        {"/locations/0/path/0", "[1, 0]", "'path' must start at the bottom joint [0, 0]"},
        {"/locations/0/path/2", "[0, 9]", "'path' must end at the top joint [0, 10]"},
        {"/locations/0/slots/1", "[9, 5]", "slots[1]: lies outside the section"},
        {"/locations/0/slots/0", "[1]", "slots[0]: expected a point [x, y]"},
        {"/locations/0/scenery/0/prop", "\"castle\"", "scenery[0]: no prop named 'castle'"},
        {"/locations/0/background", "null", "'background' (the board background"},
        {"/locations/0/background/shape", "\"cube\"", "background: unknown shape \"cube\""},
        {"/props/tree/0/glyph", "\"moon\"", "prop 'tree' part 0: unknown glyph \"moon\""},
        {"/button", "null", "'button' (the level button template) is missing"},
        {"/mapSize", "\"big\"", "'mapSize' must be a number"},
    };
    for (const Case& c : cases) {
        // A fresh map for every case, so one spoiled value cannot hide or cause the error of the
        // next.
        json j = SoundMap();
        const json::json_pointer at(c.pointer);
        // Removing needs the parent and the last name: for /locations/0/height it erases 'height'
        // from locations[0]. This works for object fields, which all the null cases are. Assigning
        // through the pointer also creates fields the sound map lacks, such as 'colour'.
        if (std::string(c.value) == "null")
            j[at.parent_pointer()].erase(at.back());
        else
            j[at] = json::parse(c.value);
        const std::string errors = Errors(j);
        // A search, not an equality, since one bad value may lead to more than one error.
        EXPECT_NE(errors.find(c.message), std::string::npos)
            << c.pointer << " = " << c.value << " gave:\n"
            << errors;
    }
}

TEST(LevelMapData, ASectionWithoutSlotsIsOnlyAWarning) {
    json j = SoundMap();
    j["locations"][0]["slots"] = json::array();
    std::vector<std::string> warnings;
    EXPECT_EQ(Errors(j, &warnings), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no level slots"), std::string::npos);
}

TEST(LevelMapData, FewerSlotsThanLevelsLeaveLevelsWithoutAButton) {
    std::vector<std::string> errors, warnings;
    MapData map = ParseMapData(SoundMap(), "map.json", errors, warnings);
    CheckMapAgainstLevels(map, 2, "map.json", warnings);
    EXPECT_TRUE(warnings.empty());
    // Slots are counted over all sections, so repeating the section doubles them from 2 to 4.
    map.locations.push_back(map.locations[0]);  // four slots
    CheckMapAgainstLevels(map, 3, "map.json", warnings);
    EXPECT_TRUE(warnings.empty());  // more slots than levels: the map goes on
    // The list was still empty before this call, so the one warning comes from here. Four slots
    // serve levels 1 to 4, which leaves 5 to 6.
    CheckMapAgainstLevels(map, 6, "map.json", warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "map.json: the map has 4 level slots for 6 levels; levels 5 to 6 have no button");
}

// `chipfall check` over a copy of the game's data with a changed map.
class MapCheck : public ::testing::Test {
  protected:
    MapCheck() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's copies.
        dir = std::filesystem::temp_directory_path() /
              ("chipfall_map_check_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and the copy should
        // start from nothing.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(CHIPFALL_SOURCE_DATA_DIR, dir,
                              std::filesystem::copy_options::recursive);
        map = ReadJsonFile((dir / kMapFile).string());
    }
    ~MapCheck() override { std::filesystem::remove_all(dir); }
    DataReport Check() {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before CheckGameData reads it.
        std::ofstream((dir / kMapFile).string()) << map.dump();
        return CheckGameData(dir.string());
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path dir;
    json map;
};

TEST_F(MapCheck, AMapTooShortForTheCampaignIsAWarning) {
    // Cuts the map to one section with one slot, fewer than the campaign has levels. That is a
    // warning, so ok() stays true.
    map["locations"] = json::array({map["locations"][0]});
    map["locations"][0]["slots"] = json::array({json::array({0, 1})});
    const DataReport report = Check();
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(Has(report.warnings, "the map has 1 level slots for"));
}

TEST_F(MapCheck, TheButtonTemplateIsCheckedAsTheGameMakesIt) {
    // Two mistakes at once: both must be reported, so the check may not stop at the first. 'None'
    // is a known goal and draws no error here.
    map["button"]["components"][0]["targets"] = json::array({"None", "Treasure"});
    map["button"]["tag"] = "Button";
    const DataReport report = Check();
    EXPECT_TRUE(Has(report.errors, "unknown goal 'Treasure'"));
    EXPECT_TRUE(Has(report.errors, "the tag must be \"LevelButton\""));
}

TEST_F(MapCheck, AMissingMapIsAWarning) {
    std::filesystem::remove(dir / kMapFile);
    // Calls CheckGameData directly, because Check() would write the map file back first.
    const DataReport report = CheckGameData(dir.string());
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(Has(report.warnings, "map.json: missing"));
}

}  // namespace
}  // namespace cf
