/*
 * Builds the render settings in layers: the struct's defaults, then the "rendering" object of
 * settings.json in the data directory, then the CHIPFALL_FONT environment variable, which
 * overrides the file's font.
 */
#include "platform/sdl/render_settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/props.h"

namespace cf::sdl {

RenderSettings LoadRenderSettings(const std::string& dataDir) {
    RenderSettings s;
    const std::string path = dataDir + "/settings.json";
    std::error_code ec;
    // With the error_code overload a failed lookup counts as a missing file and does not throw.
    if (!dataDir.empty() && std::filesystem::exists(path, ec)) {
        const nlohmann::json j = ReadJsonFile(path);
        if (j.is_object() && j.contains("rendering")) {
            const Props p(j["rendering"], "settings.json: rendering");
            p.CheckKnown({"font", "fontFace", "framesPerSecond", "vsync", "comment"});
            s.font.path = p.String("font", s.font.path);
            s.font.face = p.Int("fontFace", s.font.face);
            s.framesPerSecond = p.Int("framesPerSecond", s.framesPerSecond);
            if (s.framesPerSecond < 10 || s.framesPerSecond > 500)
                p.Fail("framesPerSecond", "must lie in 10..500");
            s.vsync = p.Bool("vsync", s.vsync);
        }
    }
    if (const char* env = std::getenv("CHIPFALL_FONT"); env && *env) {
        s.font.path = env;
        // The face index was chosen for the replaced font, so it starts again at 0.
        s.font.face = 0;
    }
    return s;
}

}  // namespace cf::sdl
