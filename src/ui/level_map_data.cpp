/*
 * Turns the JSON description of the map into a MapData and checks it on the way. ParseMapData
 * reads the map's numbers and props first, because ParseLocation measures slots against the map's
 * width and looks up scenery among the props. A shared Reader reports problems at their place in
 * the document and lets reading go on, so one pass can show many mistakes, and a MapData may come
 * back partly filled with defaults. Prop colours may stay as palette names until Resolve looks
 * them up for a section. CheckMapAgainstLevels is a separate step, for when the number of levels
 * is known.
 */
#include "ui/level_map_data.h"

#include <cmath>
#include <set>

#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

namespace {

struct MapStatics {
    std::shared_ptr<const MapData> data;
};

using json = nlohmann::json;

// Collects problems with their place; a bad field leaves its default and reading goes on.
// `ctx` is what a message names besides the place ("locations[0] 'Meadow': slots[1]").
class Reader {
  public:
    // Holds references to both arguments, so the document and the warning list must outlive the
    // reader.
    Reader(JsonDoc& doc, std::vector<std::string>& warnings) : doc_(doc), warnings_(warnings) {}

    // Errors are recorded in the document through the node, while Warn writes to the caller's
    // list. That keeps mistakes apart from mere remarks.
    void Error(const JsonNode& at, const std::string& ctx, const std::string& what) {
        at.Problem(ctx.empty() ? what : ctx + ": " + what);
    }
    void Warn(const JsonNode& at, const std::string& ctx, const std::string& what) {
        warnings_.push_back(at.Where() + ": " + (ctx.empty() ? what : ctx + ": " + what));
    }

    // Unknown fields are named at their place; `ctx` is not needed for that.
    void Known(const JsonNode& j, const std::string&, std::initializer_list<const char*> keys) {
        j.Known(keys);
    }

    // Returns true only when a value was stored. A missing field gives false without an error, so
    // a caller that requires the field must ask for its presence itself. Both ends of the range
    // are allowed.
    bool Number(const JsonNode& j, const char* key, const std::string& ctx, float& into, float min,
                float max) {
        auto v = j.Find(key);
        if (!v) return false;
        const auto d = v->Number();
        if (!d || *d < min || *d > max) {
            Error(*v, ctx,
                  std::string("'") + key + "' must be a number from " + Text(min) + " to " +
                      Text(max));
            return false;
        }
        into = static_cast<float>(*d);
        return true;
    }

    // On failure `into` keeps its earlier value. The list and size tests stand first in the
    // condition, so the two elements are read only when there are exactly two.
    bool Point(const JsonNode& v, const std::string& ctx, Vec2& into) {
        const auto& raw = v.raw();
        if (!v.IsArray() || v.size() != 2 || !raw[0].is_number() || !raw[1].is_number()) {
            Error(v, ctx, "expected a point [x, y]");
            return false;
        }
        // Read as doubles, so that a huge number is refused before it is narrowed to float.
        const double x = raw[0].get<double>(), y = raw[1].get<double>();
        // Far past any map, and within what a float holds.
        if (!(std::abs(x) <= 1e6 && std::abs(y) <= 1e6)) {
            Error(v, ctx, "the point lies beyond any map");
            return false;
        }
        into = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    // A bad point is reported and left out while the others are kept: of three points with the
    // second one bad, the result holds two. The message counts places in the source list.
    std::vector<Vec2> Points(const JsonNode& j, const char* key, const std::string& ctx) {
        std::vector<Vec2> out;
        auto list = j.Find(key);
        if (!list) return out;
        if (!list->IsArray()) {
            Error(*list, ctx, std::string("'") + key + "' must be a list of points [x, y]");
            return out;
        }
        const auto points = list->Elements();
        for (size_t i = 0; i < points.size(); ++i) {
            Vec2 p;
            if (Point(points[i], Sub(ctx, std::string(key) + "[" + std::to_string(i) + "]"), p))
                out.push_back(p);
        }
        return out;
    }

    // ParseColour reports by throwing. The exception is caught here and becomes a problem at the
    // node, so a single bad colour does not end the reading, and `into` stays as it was.
    void Colour(const JsonNode& v, const std::string& ctx, Color& into) {
        try {
            into = ParseColour(v.raw(), ctx);
        } catch (const DataError& e) {
            v.Problem(e.what());
        }
    }

    // "#rrggbb" (or an [r, g, b] list) is a fixed colour; any other text names a palette entry.
    MapColour PartColour(const JsonNode& v, const std::string& ctx) {
        // An empty text goes to Colour with the fixed ones, because an empty role is what marks a
        // colour as fixed. Whether a named role exists cannot be checked yet: props are read
        // before any palette, so CheckColourRole does it for each section.
        MapColour c;
        const auto text = v.String();
        if (text && !text->empty() && (*text)[0] != '#')
            c.role = *text;
        else
            Colour(v, ctx, c.fixed);
        return c;
    }

    static std::string Sub(const std::string& ctx, const std::string& part) {
        return ctx.empty() ? part : ctx + ": " + part;
    }

    // std::to_string writes six decimals, so 0.05 arrives as 0.050000 and leaves as 0.05. The loop
    // stops at the point, so 20.000000 becomes 20 and keeps its own zero.
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    JsonDoc& doc() { return doc_; }

  private:
    JsonDoc& doc_;
    std::vector<std::string>& warnings_;
};

// A named value (a shape, a glyph) under `key`, through its parser.
template <class T>
void ReadName(Reader& r, const JsonNode& j, const char* key, bool (*parse)(std::string_view, T&),
              const std::string& ctx, T& into) {
    // An absent name keeps the default in `into`. A value that is not text is reported like an
    // unknown name and quoted as written: a shape given as 5 reads "unknown shape 5".
    auto v = j.Find(key);
    if (!v) return;
    const auto name = v->String();
    if (!name || !parse(*name, into))
        r.Error(*v, ctx, std::string("unknown ") + key + " " + v->raw().dump());
}

// Every field is optional. An entry that is not an object still yields a default part, which the
// caller appends, so the part numbers in later messages match the file.
MapPropPart ParsePart(Reader& r, const JsonNode& j, const std::string& ctx) {
    MapPropPart part;
    if (!j.IsObject()) {
        r.Error(j, ctx, "expected a shape {\"shape\", \"size\", \"offset\", \"color\", ...}");
        return part;
    }
    r.Known(j, ctx,
            {"shape", "size", "offset", "rotation", "color", "outline", "glyph", "glyphColor"});
    ReadName(r, j, "shape", ParseShape, ctx, part.shape);
    ReadName(r, j, "glyph", ParseGlyph, ctx, part.glyph);
    if (auto v = j.Find("size")) r.Point(*v, Reader::Sub(ctx, "size"), part.size);
    if (auto v = j.Find("offset")) r.Point(*v, Reader::Sub(ctx, "offset"), part.offset);
    r.Number(j, "rotation", ctx, part.rotation, -360, 360);
    if (auto v = j.Find("color")) part.color = r.PartColour(*v, Reader::Sub(ctx, "color"));
    if (auto v = j.Find("outline")) part.outline = r.PartColour(*v, Reader::Sub(ctx, "outline"));
    if (auto v = j.Find("glyphColor"))
        part.glyphColor = r.PartColour(*v, Reader::Sub(ctx, "glyphColor"));
    return part;
}

FieldBackground::Picture ParsePicture(Reader& r, const JsonNode& j, const std::string& ctx) {
    FieldBackground::Picture p;
    if (!j.IsObject()) {
        r.Error(j, ctx, "expected {\"shape\", \"color\", \"glyph\", \"glyphColor\", \"aspect\"}");
        return p;
    }
    r.Known(j, ctx, {"shape", "color", "glyph", "glyphColor", "aspect"});
    ReadName(r, j, "shape", ParseShape, ctx, p.shape);
    ReadName(r, j, "glyph", ParseGlyph, ctx, p.glyph);
    // Colour, not PartColour: a background takes fixed colours, and palette names are not accepted
    // here.
    if (auto v = j.Find("color")) r.Colour(*v, Reader::Sub(ctx, "color"), p.color);
    if (auto v = j.Find("glyphColor")) r.Colour(*v, Reader::Sub(ctx, "glyphColor"), p.glyphColor);
    r.Number(j, "aspect", ctx, p.aspect, 0.05f, 20);
    return p;
}

// Fixed colours have no role and pass. The problem is reported at `at`, which for props is the
// section, since the same prop may suit one palette and not another.
void CheckColourRole(Reader& r, const JsonNode& at, const MapColour& c, const MapLocationDef& loc,
                     const std::string& ctx) {
    if (!c.role.empty() && !loc.palette.count(c.role))
        r.Error(at, ctx, "the palette has no colour '" + c.role + "'");
}

// Expects `map` to have its size and props already. Most mistakes are reported without leaving, so
// a single section can list several; only an entry that is not an object returns at once.
MapLocationDef ParseLocation(Reader& r, const JsonNode& j, const std::string& baseCtx,
                             const MapData& map) {
    MapLocationDef loc;
    if (!j.IsObject()) {
        r.Error(j, baseCtx, "expected an object");
        loc.where = r.doc().source() + ": " + baseCtx;
        return loc;
    }
    // The name is read first because the later messages carry it after the index, as in
    // "locations[0] 'Meadow'".
    if (auto name = j.Find("name"); name && name->IsString()) loc.name = *name->String();
    const std::string ctx = loc.name.empty() ? baseCtx : baseCtx + " '" + loc.name + "'";
    // Kept with the section, so that a message about it can still name the file and place after
    // parsing.
    loc.where = r.doc().source() + ": " + ctx;
    r.Known(j, ctx, {"name", "height", "palette", "background", "path", "slots", "scenery"});
    // Number returns false both for a missing height and for a bad one. A bad one has already been
    // reported, so only the missing case adds a message here.
    if (!r.Number(j, "height", ctx, loc.height, 2, 1000))
        if (!j.Has("height")) r.Error(j, ctx, "'height' is missing");

    // Indexing the palette creates the entry before its colour is parsed. A badly written colour
    // therefore gives one error of its own, and the checks below do not also call the name
    // missing.
    if (auto palette = j.Find("palette")) {
        if (!palette->IsObject())
            r.Error(*palette, ctx, "'palette' must map colour names to colours");
        else
            for (const auto& [key, value] : palette->Members())
                r.Colour(value, Reader::Sub(ctx, "palette '" + key + "'"), loc.palette[key]);
    }
    for (const char* role : {"ground", "path", "pathEdge"})
        if (!loc.palette.count(role))
            r.Error(j, ctx, std::string("the palette needs the colour '") + role + "'");
    if (auto background = j.Find("background"))
        loc.background = ParsePicture(r, *background, Reader::Sub(ctx, "background"));
    else
        r.Error(j, ctx, "'background' (the board background of its levels) is missing");

    loc.path = r.Points(j, "path", ctx);
    loc.slots = r.Points(j, "slots", ctx);
    if (loc.path.size() < 2) r.Error(j, ctx, "'path' needs at least two points");
    // Only a warning, since such a section still works as scenery and road: it adds nothing to the
    // level counts, and the search for a level's section passes over it.
    if (loc.slots.empty()) r.Warn(j, ctx, "no level slots: the section shows no levels");

    // Slots are measured from the bottom joint, with x to either side of the middle and y upwards.
    // Points exactly on the section's edge are accepted.
    const float half = map.width() / 2;
    auto inside = [&](Vec2 p) {
        return p.x >= -half && p.x <= half && p.y >= 0 && p.y <= loc.height;
    };
    for (size_t i = 0; i < loc.slots.size(); ++i)
        if (!inside(loc.slots[i]))
            r.Error(j, Reader::Sub(ctx, "slots[" + std::to_string(i) + "]"),
                    "lies outside the section (x within ±" + Reader::Text(half) +
                        ", y from 0 to its height)");
    // The road runs from joint to joint, so that the sections join into one road.
    if (loc.path.size() >= 2) {
        // The tolerance of 0.001 forgives rounding but not a visible gap: for a height of 12.8, an
        // end at [0, 12.8005] passes and [0, 12.81] does not.
        const Vec2 first = loc.path.front(), last = loc.path.back();
        if (std::abs(first.x) > 1e-3f || std::abs(first.y) > 1e-3f)
            r.Error(j, ctx, "'path' must start at the bottom joint [0, 0]");
        if (std::abs(last.x) > 1e-3f || std::abs(last.y - loc.height) > 1e-3f)
            r.Error(j, ctx,
                    "'path' must end at the top joint [0, " + Reader::Text(loc.height) + "]");
    }

    // An item without a known prop or a valid place is dropped, as it could not be drawn. A bad
    // scale or flip is reported too, but the item stays with the default for that field.
    if (auto scenery = j.Find("scenery")) {
        if (!scenery->IsArray()) {
            r.Error(*scenery, ctx, "'scenery' must be a list");
        } else {
            const auto list = scenery->Elements();
            for (size_t i = 0; i < list.size(); ++i) {
                const JsonNode& e = list[i];
                const std::string w = Reader::Sub(ctx, "scenery[" + std::to_string(i) + "]");
                if (!e.IsObject()) {
                    r.Error(e, w, "expected {\"prop\", \"at\", \"scale\", \"flip\"}");
                    continue;
                }
                r.Known(e, w, {"prop", "at", "scale", "flip"});
                MapScenery s;
                if (auto prop = e.Find("prop"); prop && prop->IsString()) s.prop = *prop->String();
                // Keeping unknown props out of the list here is what lets the palette check below
                // use `at` without risk of a throw.
                if (!map.props.count(s.prop)) {
                    r.Error(e, w, "no prop named '" + s.prop + "'");
                    continue;
                }
                auto at = e.Find("at");
                if (!at) {
                    r.Error(e, w, "'at' is missing");
                    continue;
                }
                if (!r.Point(*at, Reader::Sub(w, "at"), s.at)) continue;
                r.Number(e, "scale", w, s.scale, 0.05f, 20);
                if (auto flip = e.Find("flip")) {
                    if (!flip->IsBool())
                        r.Error(*flip, w, "'flip' must be true or false");
                    else
                        s.flip = *flip->Bool();
                }
                loc.scenery.push_back(s);
            }
        }
    }
    // Every colour the section's props ask for is in its palette.
    std::set<std::string> used;
    // Collected in a set, so a prop placed a dozen times in the section has its colours checked
    // and reported once.
    for (const MapScenery& s : loc.scenery)
        used.insert(s.prop);
    for (const std::string& prop : used) {
        const auto& parts = map.props.at(prop);
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string w = Reader::Sub(ctx, "prop '" + prop + "' part " + std::to_string(i));
            CheckColourRole(r, j, parts[i].color, loc, w);
            CheckColourRole(r, j, parts[i].glyphColor, loc, w);
            if (parts[i].outline) CheckColourRole(r, j, *parts[i].outline, loc, w);
        }
    }
    return loc;
}

}  // namespace

// A role means whatever the given section's palette says, so one prop can be green in one section
// and orange in another. A role the palette lacks gives white, which keeps a map with reported
// errors drawable.
Color MapData::Resolve(const MapColour& c, const MapLocationDef& location) {
    if (c.role.empty()) return c.fixed;
    auto it = location.palette.find(c.role);
    return it == location.palette.end() ? Color::white() : it->second;
}

// Returns the world's own pointer by reference, so the same call serves to read the map and to set
// it. It is null until a map has been stored, and LevelMap checks for that.
std::shared_ptr<const MapData>& MapData::Of(World& world) {
    return world.Get<MapStatics>().data;
}

// Problems stay in the document for the caller to take out; only warnings use the list. The
// document comes as a shared pointer because Content::Parse is given it for the button template.
MapData ParseMapData(const std::shared_ptr<JsonDoc>& shared, std::vector<std::string>& warnings) {
    JsonDoc& doc = *shared;
    Reader r(doc, warnings);
    MapData map;
    const JsonNode j = doc.Root();
    // Without a parsed document there is nothing to read, and complaints about missing fields
    // would only bury the real cause.
    if (!doc.parsed()) return map;
    if (!j.IsObject()) {
        r.Error(j, "", "expected an object with \"locations\"");
        return map;
    }
    r.Known(j, "",
            {"mapSize", "friction", "spawnOffset", "pathWidth", "props", "button", "locations"});
    // The size has to be read before the sections, which are checked against the width it gives. A
    // value out of range is reported and the default stays in use.
    r.Number(j, "mapSize", "", map.mapSize, 100, 100000);
    r.Number(j, "friction", "", map.friction, 0, 100000);
    r.Number(j, "spawnOffset", "", map.spawnOffset, 0, 10);
    r.Number(j, "pathWidth", "", map.pathWidth, 0, 10);

    if (auto props = j.Find("props")) {
        if (!props->IsObject()) {
            r.Error(*props, "", "'props' must map prop names to lists of shapes");
        } else {
            for (const auto& [key, value] : props->Members()) {
                const std::string w = "prop '" + key + "'";
                // The entry is made before the list is checked, so a prop with a faulty list still
                // counts as known. Sections that use it do not add a "no prop named" error for
                // each use.
                auto& parts = map.props[key];
                if (!value.IsArray() || value.size() == 0) {
                    r.Error(value, w, "expected a list of shapes");
                    continue;
                }
                const auto list = value.Elements();
                for (size_t i = 0; i < list.size(); ++i)
                    parts.push_back(ParsePart(r, list[i], w + " part " + std::to_string(i)));
            }
        }
    }

    if (auto button = j.Find("button")) {
        // The template parser fills a list of its own. Its lines are moved into the document so
        // that all errors come out together.
        std::vector<std::string> problems;
        map.button = Content::Parse(shared, button->raw(), "button", problems);
        Content::Prepare(*map.button);  // one for each level on the map
        for (std::string& line : problems)
            doc.AddProblemLine(std::move(line));
    } else {
        r.Error(j, "", "'button' (the level button template) is missing");
    }

    // The error points at the faulty list if there is one, and otherwise at the root. The map is
    // returned without sections, a case LevelMap tests for before building.
    auto locations = j.Find("locations");
    if (!locations || !locations->IsArray() || locations->size() == 0) {
        r.Error(locations ? *locations : j, "", "'locations' must list at least one map section");
        return map;
    }
    // Each section receives the map as read so far, which by now has its complete props and size.
    const auto list = locations->Elements();
    for (size_t i = 0; i < list.size(); ++i)
        map.locations.push_back(
            ParseLocation(r, list[i], "locations[" + std::to_string(i) + "]", map));
    return map;
}

// For JSON already held as a value: it is wrapped in a document named after `file`, read by the
// overload above, and its problems are then moved to `errors`. Without that last step they would
// be lost with the local document.
MapData ParseMapData(const json& j, const std::string& file, std::vector<std::string>& errors,
                     std::vector<std::string>& warnings) {
    auto doc = std::make_shared<JsonDoc>(JsonDoc::FromValue(j, file));
    MapData map = ParseMapData(doc, warnings);
    doc->TakeProblems(errors);
    return map;
}

// Levels fill the slots in order from section to section, so only the total matters. With 45 slots
// for 50 levels the warning names levels 46 to 50; spare slots give no warning.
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
