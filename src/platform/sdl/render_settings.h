#pragma once
// Rendering settings of the desktop game: which font draws the texts, how sprites are lit, the
// frame rate to pace to.
// Read from the "rendering" section of data/settings.json; the environment variable
// CHIPFALL_FONT names another font file for one run.

#include <string>

#include "platform/sdl/painter.h"

namespace cf::sdl {

struct RenderSettings {
    FontSettings font{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0};
    Shading shading;
    int framesPerSecond = 60;
    bool vsync = true;
};

// Missing file or section: the defaults. A malformed file is a DataError naming it.
RenderSettings LoadRenderSettings(const std::string& dataDir);

}  // namespace cf::sdl
