#pragma once
// Rendering settings of the desktop game: which font draws the texts, how sprites are lit, the
// frame rate to pace to. Read from the "rendering" section of data/settings.json; the
// environment variable CHIPFALL_FONT names another font file for one run.
//
// They live in the engine rather than in the SDL backend so that `chipfall check` reads them
// as the window does: what one refuses, the other refuses.

#include <string>

#include "platform/math.h"

namespace cf {

struct FontSettings {
    std::string path;  // a TrueType file or collection
    int face = 0;      // face index inside a collection
};

// How the sprites that cameras show are lit: each shape lighter towards its top and darker
// towards its bottom, and a soft drop shadow under it, on the sorting layers chosen (a bit per
// layer index). Particles, texts and the interface canvases are always drawn flat.
struct Shading {
    float light = 0;               // 0 flat; 1 the top nearly white, the bottom at half
    float shadow = 0;              // the shadow's opacity; 0 none
    Vec2 shadowOffset{0, -0.06f};  // in fractions of the sprite's size, before its rotation
    unsigned lightLayers = 0;
    unsigned shadowLayers = 0;
    // Lines (lightnings) get a halo this opaque, three times as wide, and a pale core; 0 none.
    float lineGlow = 0;
    // The layers whose lines glow (all unless the settings name them): a road on the map is a
    // line too, and no lightning.
    unsigned glowLayers = ~0u;
};

struct RenderSettings {
    FontSettings font{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0};
    Shading shading;
    int framesPerSecond = 60;
    bool vsync = true;
};

// Missing file or section: the defaults. A malformed file, or a font named there that is not a
// file, is a DataError naming the place.
RenderSettings LoadRenderSettings(const std::string& dataDir);

}  // namespace cf
