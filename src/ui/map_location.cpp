#include "ui/map_location.h"

#include <cmath>

#include "board/content_assistant.h"
#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/oklab.h"
#include "platform/world.h"
#include "ui/level_button.h"
#include "ui/level_map.h"
#include "ui/level_map_data.h"

namespace cf {

namespace {

// Sorting orders inside the map's layers: each band where a section meets the one below lies
// over both sections' ground, road edge or road.
constexpr int kGroundOrder = 0;
constexpr int kGroundBandOrder = 1;
constexpr int kRoadEdgeOrder = 2;
constexpr int kRoadEdgeBandOrder = 3;
constexpr int kRoadOrder = 4;
constexpr int kRoadBandOrder = 5;
constexpr int kRoadDotOrder = 6;

// How tall the bands are in which a section's ground and road turn into the next one's, and
// in how many steps they turn: each step a plain blend between two colours of the vivid blend.
constexpr float kGroundBand = 4;
constexpr float kRoadBand = 2;
constexpr int kBandSteps = 8;
// The ground is this many map widths wide: a landscape window shows ground beside the map.
constexpr float kGroundWidths = 5;
// How far the first section's ground reaches below the map's bottom end.
constexpr float kGroundBelowMap = 8;

SpriteRenderer& AddSprite(SceneObject& o, Shape shape, Vec2 size, Color color, const char* layer,
                          int order) {
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetShape(shape);
    r.SetSize(size);
    r.SetColor(color);
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return r;
}

void BuildRoad(World& world, const MapData& map, const MapLocationDef& def, SceneObject& root) {
    SceneObject& road = world.CreateObject("Road", &root);
    const Vec3 base = root.position();
    auto line = [&](const char* name, float width, Color color, int order) {
        SceneObject& o = world.CreateObject(name, &road);
        auto& r = o.AddComponent<LineRenderer>();
        r.SetWidth(width);
        r.SetColor(color);
        r.SetSortingLayer("Background");
        r.SetSortingOrder(order);
        r.SetPositionCount(static_cast<int>(def.path.size()));
        for (size_t i = 0; i < def.path.size(); ++i)
            r.SetPosition(static_cast<int>(i), base + Vec3(def.path[i]));
    };
    line("Edge", map.pathWidth * kPathEdgeWidth, def.palette.at("pathEdge"), kRoadEdgeOrder);
    line("Surface", map.pathWidth, def.palette.at("path"), kRoadOrder);

    // Sprinkles along the road, evenly spaced along its length.
    auto dot = def.palette.find("pathDot");
    if (dot == def.palette.end()) return;
    const float spacing = map.pathWidth * 1.1f;
    float carried = spacing / 2;
    int n = 0;
    for (size_t i = 1; i < def.path.size(); ++i) {
        const Vec2 a = def.path[i - 1], b = def.path[i];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        float at = carried;
        for (; at < length; at += spacing) {
            const Vec2 p = a + (b - a) * (at / length);
            SceneObject& o = world.CreateObject("Dot", &road);
            o.SetLocalPosition({p.x, p.y, 0});
            o.SetLocalRotation(static_cast<float>((n++ * 37) % 180));
            AddSprite(o, Shape::RoundedSquare, {map.pathWidth * 0.22f, map.pathWidth * 0.12f},
                      dot->second, "Background", kRoadDotOrder);
        }
        carried = at - length;
    }
}

// Where section `index` meets the one below: its ground and its road turn from the lower
// section's colours into its own over a band across the joint, instead of a hard line, through
// colours as vivid as both (a plain blend would grey in the middle). The road runs straight up
// through the joint, so its bands stand upright on it.
void BuildJoint(World& world, const MapData& map, int index, SceneObject& root) {
    if (index <= 0) return;
    const MapLocationDef& below = map.locations.at(static_cast<size_t>(index - 1));
    const MapLocationDef& def = map.locations.at(static_cast<size_t>(index));
    SceneObject& joint = world.CreateObject("Joint", &root);
    const Vec3 base = root.position();
    auto band = [&](const char* name, float height, float width, const char* role, int order) {
        SceneObject& o = world.CreateObject(name, &joint);
        const Color from = below.palette.at(role), to = def.palette.at(role);
        for (int i = 0; i < kBandSteps; ++i) {
            const float t0 = static_cast<float>(i) / kBandSteps;
            const float t1 = static_cast<float>(i + 1) / kBandSteps;
            SceneObject& step = world.CreateObject("Step", &o);
            auto& r = step.AddComponent<LineRenderer>();
            r.SetWidth(width);
            r.SetColors(BlendVivid(from, to, t0), BlendVivid(from, to, t1));
            r.SetSortingLayer("Background");
            r.SetSortingOrder(order);
            r.SetPositionCount(2);
            r.SetPosition(0, base + Vec3{0, height * (t0 - 0.5f), 0});
            r.SetPosition(1, base + Vec3{0, height * (t1 - 0.5f), 0});
        }
    };
    band("Ground", kGroundBand, map.width() * kGroundWidths, "ground", kGroundBandOrder);
    band("RoadEdge", kRoadBand, map.pathWidth * kPathEdgeWidth, "pathEdge", kRoadEdgeBandOrder);
    band("Road", kRoadBand, map.pathWidth, "path", kRoadBandOrder);
}

void BuildScenery(World& world, const MapData& map, const MapLocationDef& def, SceneObject& root) {
    SceneObject& scenery = world.CreateObject("Scenery", &root);
    for (const MapScenery& s : def.scenery) {
        SceneObject& prop = world.CreateObject(s.prop, &scenery);
        prop.SetLocalPosition({s.at.x, s.at.y, 0});
        prop.SetLocalScale({s.flip ? -s.scale : s.scale, s.scale, 1});
        // Lower props stand in front of higher ones.
        const int base = 20000 - static_cast<int>(std::lround(s.at.y * 40)) * 10;
        const auto& parts = map.props.at(s.prop);
        for (size_t i = 0; i < parts.size(); ++i) {
            const MapPropPart& part = parts[i];
            SceneObject& o = world.CreateObject("Part", &prop);
            o.SetLocalPosition({part.offset.x, part.offset.y, 0});
            o.SetLocalRotation(part.rotation);
            auto& r = AddSprite(o, part.shape, part.size, MapData::Resolve(part.color, def),
                                "Default", base + static_cast<int>(i));
            r.SetGlyph(part.glyph);
            r.SetGlyphColor(MapData::Resolve(part.glyphColor, def));
            if (part.outline) {
                r.SetOutline(MapData::Resolve(*part.outline, def));
                r.SetOutlineWidth(0.04f);
            }
        }
    }
}

}  // namespace

MapLocation& BuildMapLocation(World& world, const MapData& map, int index, SceneObject& parent,
                              Vec3 bottomJoint) {
    const MapLocationDef& def = map.locations.at(static_cast<size_t>(index));
    SceneObject& root = world.CreateObject("Location_" + std::to_string(index), &parent);
    root.SetPosition(bottomJoint);

    SceneObject& ground = world.CreateObject("Ground", &root);
    // A hair taller than the section, so that no seam shows between sections; the first one's
    // reaches on below the map's bottom end, which stops above the bottom buttons, so that no
    // bare background shows behind them.
    const float below = index == 0 ? kGroundBelowMap : 0.01f;
    const float height = def.height + 0.01f + below;
    ground.SetLocalPosition({0, height / 2 - below, 0});
    AddSprite(ground, Shape::Square, {map.width() * kGroundWidths, height},
              def.palette.at("ground"), "Background", kGroundOrder);
    BuildRoad(world, map, def, root);
    BuildJoint(world, map, index, root);
    BuildScenery(world, map, def, root);

    SceneObject& previous = world.CreateObject("PreviousLocationConnector", &root);
    SceneObject& next = world.CreateObject("NextLocationConnector", &root);
    next.SetLocalPosition({0, def.height, 0});
    SceneObject& buttons = world.CreateObject("Buttons", &root);
    for (size_t i = 0; i < def.slots.size(); ++i)
        world.CreateObject("Slot" + std::to_string(i), &buttons)
            .SetLocalPosition({def.slots[i].x, def.slots[i].y, 0});

    MapLocation& location = root.AddComponent<MapLocation>();
    location.number = index;
    location.previousLocationConnector = &previous;
    location.nextLocationConnector = &next;
    location.mapRect = {-map.width() / 2, 0, map.width() / 2, def.height};
    location.background = def.background;
    return location;
}

bool MapLocation::Live(const Ref<MapLocation>& location) {
    return location && !location->gameObject().destroyPending();
}

int MapLocation::GetLevelCount() const {
    SceneObject* buttons = gameObject().Find("Buttons");
    return buttons ? static_cast<int>(buttons->childCount()) : 0;
}

void MapLocation::ApplyBackground() {
    FieldBackground::background() = background;
}

void MapLocation::Start() {
    // Made by its map, which passes itself in.
    Require(map.get(), "LevelMap").AddLocation(*this);
    registered_ = true;
    OnPositionChanged();
    CreateButtons();
}

void MapLocation::OnDestroy() {
    if (registered_ && map) map->RemoveLocation(*this);
    registered_ = false;
}

void MapLocation::OnPositionChanged() {
    if (!map || !nextLocationConnector || !previousLocationConnector) return;
    const int p = map->IsVisible(*previousLocationConnector);
    const int n = map->IsVisible(*nextLocationConnector);
    if (p == n && p != 0) {
        map->RemoveLocation(*this);
        registered_ = false;
        world().Destroy(&gameObject());
        return;
    }
    if (n == 0 && !Live(nextLocation))
        if (MapLocation* next = map->ShowNextLocation(*this)) nextLocation = next;
    if (p == 0 && !Live(previousLocation))
        if (MapLocation* previous = map->ShowPreviuosLocation(*this)) previousLocation = previous;
}

void MapLocation::CreateButtons() {
    SceneObject* buttons = gameObject().Find("Buttons");
    if (!buttons) {
        world().log().Error("map", "I can't find Buttons folder");
        return;
    }
    if (!map) return;
    const int first = map->locationLevelNumber.at(static_cast<size_t>(number));
    const auto slots = buttons->children();
    for (int i = 0; i < GetLevelCount() && i < static_cast<int>(slots.size()); ++i) {
        const int level = first + 1 + i;
        if (!Level::Get(level)) break;
        SceneObject& o = world().content().Instantiate(kLevelButtonTemplate, slots[i]);
        o.SetLocalPosition({0, 0, 0});
        if (auto* button = o.GetComponent<LevelButton>()) {
            button->level = level;
            button->Initialize();
        }
    }
}

}  // namespace cf
