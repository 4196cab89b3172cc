#include "ui/level_map_data.h"

#include <cmath>
#include <set>

#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

namespace {

struct MapStatics {
    std::shared_ptr<const MapData> data;
};

using json = nlohmann::json;

// Collects problems with their place; a bad field leaves its default and reading goes on.
class Reader {
  public:
    Reader(std::vector<std::string>& errors, std::vector<std::string>& warnings)
        : errors_(errors), warnings_(warnings) {}

    void Error(const std::string& where, const std::string& what) {
        errors_.push_back(where + ": " + what);
    }
    void Warn(const std::string& where, const std::string& what) {
        warnings_.push_back(where + ": " + what);
    }

    void Known(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = it.key() == "comment";
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) Error(where, "unknown field '" + it.key() + "'");
        }
    }

    bool Number(const json& j, const char* key, const std::string& where, float& into, float min,
                float max) {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
            v.get<double>() > max) {
            Error(where, std::string("'") + key + "' must be a number from " + Text(min) + " to " +
                             Text(max));
            return false;
        }
        into = v.get<float>();
        return true;
    }

    bool Point(const json& v, const std::string& where, Vec2& into) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Error(where, "expected a point [x, y]");
            return false;
        }
        into = {v[0].get<float>(), v[1].get<float>()};
        if (!std::isfinite(into.x) || !std::isfinite(into.y)) {
            Error(where, "the point is not finite");
            return false;
        }
        return true;
    }

    std::vector<Vec2> Points(const json& j, const char* key, const std::string& where) {
        std::vector<Vec2> out;
        if (!j.contains(key)) return out;
        if (!j[key].is_array()) {
            Error(where, std::string("'") + key + "' must be a list of points [x, y]");
            return out;
        }
        for (size_t i = 0; i < j[key].size(); ++i) {
            Vec2 p;
            if (Point(j[key][i], where + ": " + key + "[" + std::to_string(i) + "]", p))
                out.push_back(p);
        }
        return out;
    }

    void Colour(const json& v, const std::string& where, Color& into) {
        try {
            into = ParseColour(v, where);
        } catch (const DataError& e) {
            errors_.push_back(e.what());
        }
    }

    // "#rrggbb" (or an [r, g, b] list) is a fixed colour; any other text names a palette entry.
    MapColour PartColour(const json& v, const std::string& where) {
        MapColour c;
        if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] != '#')
            c.role = v.get<std::string>();
        else
            Colour(v, where, c.fixed);
        return c;
    }

    static std::string Text(float v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

  private:
    std::vector<std::string>& errors_;
    std::vector<std::string>& warnings_;
};

MapPropPart ParsePart(Reader& r, const json& j, const std::string& where) {
    MapPropPart part;
    if (!j.is_object()) {
        r.Error(where, "expected a shape {\"shape\", \"size\", \"offset\", \"color\", ...}");
        return part;
    }
    r.Known(j, where,
            {"shape", "size", "offset", "rotation", "color", "outline", "glyph", "glyphColor"});
    if (j.contains("shape") &&
        (!j["shape"].is_string() || !ParseShape(j["shape"].get<std::string>(), part.shape)))
        r.Error(where, "unknown shape " + j["shape"].dump());
    if (j.contains("glyph") &&
        (!j["glyph"].is_string() || !ParseGlyph(j["glyph"].get<std::string>(), part.glyph)))
        r.Error(where, "unknown glyph " + j["glyph"].dump());
    if (j.contains("size")) r.Point(j["size"], where + ": size", part.size);
    if (j.contains("offset")) r.Point(j["offset"], where + ": offset", part.offset);
    r.Number(j, "rotation", where, part.rotation, -360, 360);
    if (j.contains("color")) part.color = r.PartColour(j["color"], where + ": color");
    if (j.contains("outline")) part.outline = r.PartColour(j["outline"], where + ": outline");
    if (j.contains("glyphColor"))
        part.glyphColor = r.PartColour(j["glyphColor"], where + ": glyphColor");
    return part;
}

FieldBackground::Picture ParsePicture(Reader& r, const json& j, const std::string& where) {
    FieldBackground::Picture p;
    if (!j.is_object()) {
        r.Error(where, "expected {\"shape\", \"color\", \"glyph\", \"glyphColor\", \"aspect\"}");
        return p;
    }
    r.Known(j, where, {"shape", "color", "glyph", "glyphColor", "aspect"});
    if (j.contains("shape") &&
        (!j["shape"].is_string() || !ParseShape(j["shape"].get<std::string>(), p.shape)))
        r.Error(where, "unknown shape " + j["shape"].dump());
    if (j.contains("glyph") &&
        (!j["glyph"].is_string() || !ParseGlyph(j["glyph"].get<std::string>(), p.glyph)))
        r.Error(where, "unknown glyph " + j["glyph"].dump());
    if (j.contains("color")) r.Colour(j["color"], where + ": color", p.color);
    if (j.contains("glyphColor")) r.Colour(j["glyphColor"], where + ": glyphColor", p.glyphColor);
    r.Number(j, "aspect", where, p.aspect, 0.05f, 20);
    return p;
}

void CheckColourRole(Reader& r, const MapColour& c, const MapLocationDef& loc,
                     const std::string& where) {
    if (!c.role.empty() && !loc.palette.count(c.role))
        r.Error(where, "the palette has no colour '" + c.role + "'");
}

MapLocationDef ParseLocation(Reader& r, const json& j, const std::string& baseWhere,
                             const MapData& map) {
    MapLocationDef loc;
    loc.where = baseWhere;
    if (!j.is_object()) {
        r.Error(baseWhere, "expected an object");
        return loc;
    }
    if (j.contains("name") && j["name"].is_string()) loc.name = j["name"].get<std::string>();
    if (!loc.name.empty()) loc.where += " '" + loc.name + "'";
    const std::string& where = loc.where;
    r.Known(j, where, {"name", "height", "palette", "background", "path", "slots", "scenery"});
    if (!r.Number(j, "height", where, loc.height, 2, 1000))
        if (!j.contains("height")) r.Error(where, "'height' is missing");

    if (j.contains("palette")) {
        if (!j["palette"].is_object())
            r.Error(where, "'palette' must map colour names to colours");
        else
            for (auto it = j["palette"].begin(); it != j["palette"].end(); ++it)
                r.Colour(it.value(), where + ": palette '" + it.key() + "'", loc.palette[it.key()]);
    }
    for (const char* role : {"ground", "path", "pathEdge"})
        if (!loc.palette.count(role))
            r.Error(where, std::string("the palette needs the colour '") + role + "'");
    if (j.contains("background"))
        loc.background = ParsePicture(r, j["background"], where + ": background");
    else
        r.Error(where, "'background' (the board background of its levels) is missing");

    loc.path = r.Points(j, "path", where);
    loc.slots = r.Points(j, "slots", where);
    if (loc.path.size() < 2) r.Error(where, "'path' needs at least two points");
    if (loc.slots.empty()) r.Warn(where, "no level slots: the section shows no levels");

    const float half = map.width() / 2;
    auto inside = [&](Vec2 p) {
        return p.x >= -half && p.x <= half && p.y >= 0 && p.y <= loc.height;
    };
    for (size_t i = 0; i < loc.slots.size(); ++i)
        if (!inside(loc.slots[i]))
            r.Error(where + ": slots[" + std::to_string(i) + "]",
                    "lies outside the section (x within ±" + Reader::Text(half) +
                        ", y from 0 to its height)");
    // The road runs from joint to joint, so that the sections join into one road.
    if (loc.path.size() >= 2) {
        const Vec2 first = loc.path.front(), last = loc.path.back();
        if (std::abs(first.x) > 1e-3f || std::abs(first.y) > 1e-3f)
            r.Error(where, "'path' must start at the bottom joint [0, 0]");
        if (std::abs(last.x) > 1e-3f || std::abs(last.y - loc.height) > 1e-3f)
            r.Error(where,
                    "'path' must end at the top joint [0, " + Reader::Text(loc.height) + "]");
    }

    if (j.contains("scenery")) {
        if (!j["scenery"].is_array()) {
            r.Error(where, "'scenery' must be a list");
        } else {
            for (size_t i = 0; i < j["scenery"].size(); ++i) {
                const json& e = j["scenery"][i];
                const std::string w = where + ": scenery[" + std::to_string(i) + "]";
                if (!e.is_object()) {
                    r.Error(w, "expected {\"prop\", \"at\", \"scale\", \"flip\"}");
                    continue;
                }
                r.Known(e, w, {"prop", "at", "scale", "flip"});
                MapScenery s;
                if (e.contains("prop") && e["prop"].is_string())
                    s.prop = e["prop"].get<std::string>();
                if (!map.props.count(s.prop)) {
                    r.Error(w, "no prop named '" + s.prop + "'");
                    continue;
                }
                if (!e.contains("at") || !r.Point(e["at"], w + ": at", s.at)) {
                    if (!e.contains("at")) r.Error(w, "'at' is missing");
                    continue;
                }
                r.Number(e, "scale", w, s.scale, 0.05f, 20);
                if (e.contains("flip")) {
                    if (!e["flip"].is_boolean())
                        r.Error(w, "'flip' must be true or false");
                    else
                        s.flip = e["flip"].get<bool>();
                }
                loc.scenery.push_back(s);
            }
        }
    }
    // Every colour the section's props ask for is in its palette.
    std::set<std::string> used;
    for (const MapScenery& s : loc.scenery)
        used.insert(s.prop);
    for (const std::string& prop : used) {
        const auto& parts = map.props.at(prop);
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string w = where + ": prop '" + prop + "' part " + std::to_string(i);
            CheckColourRole(r, parts[i].color, loc, w);
            CheckColourRole(r, parts[i].glyphColor, loc, w);
            if (parts[i].outline) CheckColourRole(r, *parts[i].outline, loc, w);
        }
    }
    return loc;
}

}  // namespace

Color MapData::Resolve(const MapColour& c, const MapLocationDef& location) {
    if (c.role.empty()) return c.fixed;
    auto it = location.palette.find(c.role);
    return it == location.palette.end() ? Color::white() : it->second;
}

std::shared_ptr<const MapData>& MapData::Of(World& world) {
    return world.Get<MapStatics>().data;
}

MapData ParseMapData(const json& j, const std::string& file, std::vector<std::string>& errors,
                     std::vector<std::string>& warnings) {
    Reader r(errors, warnings);
    MapData map;
    if (!j.is_object()) {
        r.Error(file, "expected an object with \"locations\"");
        return map;
    }
    r.Known(j, file,
            {"mapSize", "friction", "spawnOffset", "pathWidth", "props", "button", "locations"});
    r.Number(j, "mapSize", file, map.mapSize, 100, 100000);
    r.Number(j, "friction", file, map.friction, 0, 100000);
    r.Number(j, "spawnOffset", file, map.spawnOffset, 0, 10);
    r.Number(j, "pathWidth", file, map.pathWidth, 0, 10);

    if (j.contains("props")) {
        if (!j["props"].is_object()) {
            r.Error(file, "'props' must map prop names to lists of shapes");
        } else {
            for (auto it = j["props"].begin(); it != j["props"].end(); ++it) {
                const std::string w = file + ": prop '" + it.key() + "'";
                auto& parts = map.props[it.key()];
                if (!it.value().is_array() || it.value().empty()) {
                    r.Error(w, "expected a list of shapes");
                    continue;
                }
                for (size_t i = 0; i < it.value().size(); ++i)
                    parts.push_back(ParsePart(r, it.value()[i], w + " part " + std::to_string(i)));
            }
        }
    }

    if (j.contains("button")) {
        try {
            map.button = Content::Parse(j["button"], file + ": button");
        } catch (const DataError& e) {
            errors.push_back(e.what());
        }
    } else {
        r.Error(file, "'button' (the level button template) is missing");
    }

    if (!j.contains("locations") || !j["locations"].is_array() || j["locations"].empty()) {
        r.Error(file, "'locations' must list at least one map section");
        return map;
    }
    for (size_t i = 0; i < j["locations"].size(); ++i)
        map.locations.push_back(ParseLocation(
            r, j["locations"][i], file + ": locations[" + std::to_string(i) + "]", map));
    return map;
}

void CheckMapAgainstLevels(const MapData& map, int levelCount, const std::string& file,
                           std::vector<std::string>& warnings) {
    int slots = 0;
    for (const MapLocationDef& loc : map.locations)
        slots += static_cast<int>(loc.slots.size());
    if (slots < levelCount)
        warnings.push_back(file + ": the map has " + std::to_string(slots) + " level slots for " +
                           std::to_string(levelCount) + " levels; levels " +
                           std::to_string(slots + 1) + " to " + std::to_string(levelCount) +
                           " have no button");
}

}  // namespace cf
