#include "platform/render_settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/props.h"
#include "platform/render.h"

namespace cf {

namespace {

unsigned LayerBits(const Props& p, const char* key) {
    unsigned bits = 0;
    for (const std::string& name : p.Strings(key)) {
        const int index = SortingLayer::IndexOf(name);
        if (index < 0) p.Fail(key, "unknown sorting layer '" + name + "'");
        bits |= 1u << index;
    }
    return bits;
}

Shading ReadShading(const Props& p) {
    p.CheckKnown({"light", "shadow", "shadowOffset", "lightLayers", "shadowLayers", "lineGlow",
                  "glowLayers", "comment"});
    Shading s;
    s.light = p.Float("light", s.light);
    s.shadow = p.Float("shadow", s.shadow);
    if (s.light < 0 || s.light > 1) p.Fail("light", "must lie in 0..1");
    if (s.shadow < 0 || s.shadow > 1) p.Fail("shadow", "must lie in 0..1");
    s.lineGlow = p.Float("lineGlow", s.lineGlow);
    if (s.lineGlow < 0 || s.lineGlow > 1) p.Fail("lineGlow", "must lie in 0..1");
    s.shadowOffset = p.Vector("shadowOffset", {s.shadowOffset.x, s.shadowOffset.y, 0}).xy();
    s.lightLayers = LayerBits(p, "lightLayers");
    s.shadowLayers = LayerBits(p, "shadowLayers");
    if (p.Has("glowLayers")) s.glowLayers = LayerBits(p, "glowLayers");
    return s;
}

}  // namespace

RenderSettings LoadRenderSettings(const std::string& dataDir) {
    RenderSettings s;
    const std::string path = dataDir + "/settings.json";
    std::error_code ec;
    if (!dataDir.empty() && std::filesystem::exists(path, ec)) {
        const nlohmann::json j = ReadJsonFile(path);
        if (j.is_object() && j.contains("rendering")) {
            const Props p(j["rendering"], path + ": rendering");
            p.CheckKnown({"font", "fontFace", "shading", "framesPerSecond", "vsync", "comment"});
            s.font.path = p.String("font", s.font.path);
            if (p.Has("font")) {
                // A folder or a FIFO would only be found out when the window opens.
                std::error_code fontError;
                if (!std::filesystem::is_regular_file(s.font.path, fontError))
                    p.Fail("font", Quoted(s.font.path) +
                                       " is not a font file (missing, or not a "
                                       "regular file)");
            }
            s.font.face = p.Int("fontFace", s.font.face);
            s.framesPerSecond = p.Int("framesPerSecond", s.framesPerSecond);
            if (s.framesPerSecond < 10 || s.framesPerSecond > 500)
                p.Fail("framesPerSecond", "must lie in 10..500");
            s.vsync = p.Bool("vsync", s.vsync);
            if (p.Has("shading")) s.shading = ReadShading(p.Child("shading"));
        }
    }
    if (const char* env = std::getenv("CHIPFALL_FONT"); env && *env) {
        s.font.path = env;
        s.font.face = 0;
    }
    return s;
}

}  // namespace cf
