/*
 * Builds the render settings from three layers: built-in defaults, the "rendering" object of
 * settings.json, then an environment variable for the font. The readers change only what they are
 * given to change and collect problems on the document, which throws them together once the whole
 * section is read.
 */
#include "platform/render_settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/settings_section.h"

namespace cf {

namespace {

// Bit i stands for layer i: "Slots" (2) and "Chips" (4) give 4 + 16 = 20. A repeated name changes
// nothing, and a missing list gives 0.
unsigned LayerBits(const SettingsSection& p, const char* key) {
    unsigned bits = 0;
    for (const std::string& name : p.Strings(key).value_or(std::vector<std::string>{})) {
        const int index = SortingLayer::IndexOf(name);
        // The else keeps an index of -1 out of the shift.
        if (index < 0)
            p.Fail(key, "unknown sorting layer '" + name + "'");
        else
            bits |= 1u << index;
    }
    return bits;
}

float Share(const SettingsSection& p, const char* key, float def) {
    return static_cast<float>(p.NumberIn(key, 0, 1, def, "0..1"));
}

Shading ReadShading(const SettingsSection& p) {
    p.Known({"light", "shadow", "shadowOffset", "lightLayers", "shadowLayers", "lineGlow",
             "glowLayers"});
    Shading s;
    s.light = Share(p, "light", s.light);
    s.shadow = Share(p, "shadow", s.shadow);
    s.lineGlow = Share(p, "lineGlow", s.lineGlow);
    if (auto v = p.node().Find("shadowOffset")) {
        // ParseVector throws; catching it here adds the problem to the document's list and lets
        // the remaining fields be read.
        try {
            s.shadowOffset =
                ParseVector(v->raw(), v->Where() + ": " + p.name() + ": field 'shadowOffset'").xy();
        } catch (const DataError& e) {
            v->doc().AddProblemLine(e.what());
        }
    }
    // Within a shading object, leaving out either of these two lists means no layers, while
    // leaving out glowLayers keeps its default.
    s.lightLayers = LayerBits(p, "lightLayers");
    s.shadowLayers = LayerBits(p, "shadowLayers");
    if (p.Has("glowLayers")) s.glowLayers = LayerBits(p, "glowLayers");
    return s;
}

void ReadRendering(const SettingsSection& p, RenderSettings& s) {
    p.Known({"font", "fontFace", "shading", "framesPerSecond", "vsync"});
    if (auto font = p.String("font")) {
        s.font.path = *font;
        // A folder or a FIFO would only be found out when the window opens.
        std::error_code fontError;
        // With the error_code overload, a failed lookup returns false and is reported like a
        // missing file, instead of throwing.
        if (!std::filesystem::is_regular_file(s.font.path, fontError))
            p.Fail("font",
                   Quoted(s.font.path) + " is not a font file (missing, or not a regular file)");
    }
    if (auto face = p.Integer("fontFace")) {
        // The range is checked before the cast, so narrowing to int cannot alter the number.
        if (*face < 0 || *face > 1000)
            p.Fail("fontFace", "must lie in 0..1000");
        else
            s.font.face = static_cast<int>(*face);
    }
    if (auto fps = p.Integer("framesPerSecond")) {
        if (*fps < 10 || *fps > 500)
            p.Fail("framesPerSecond", "must lie in 10..500");
        else
            s.framesPerSecond = static_cast<int>(*fps);
    }
    if (auto vsync = p.Bool("vsync")) s.vsync = *vsync;
    if (auto shading = p.Child("shading")) s.shading = ReadShading(*shading);
}

}  // namespace

RenderSettings LoadRenderSettings(const std::string& dataDir) {
    RenderSettings s;
    const std::string path = dataDir + "/settings.json";
    std::error_code ec;
    // An empty directory name or an absent file is no error: the defaults stand.
    if (!dataDir.empty() && std::filesystem::exists(path, ec)) {
        JsonDoc doc = JsonDoc::ReadFile(path);
        const JsonNode root = doc.Root();
        if (auto rendering = root.Find("rendering")) {
            if (rendering->IsObject())
                ReadRendering(SettingsSection(*rendering, "rendering"), s);
            else
                rendering->Problem("rendering: expected an object");
        }
        // This comes before the environment is looked at, so problems in the file are raised even
        // when the variable replaces the font.
        doc.ThrowIfProblems();
    }
    // An empty variable counts as unset. The face goes back to 0 because the configured index
    // belonged to the font file being replaced.
    if (const char* env = std::getenv("CHIPFALL_FONT"); env && *env) {
        s.font.path = env;
        s.font.face = 0;
    }
    return s;
}

}  // namespace cf
