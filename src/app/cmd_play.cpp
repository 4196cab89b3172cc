// Plain `chipfall`: the game in a window.

#include <cstdio>
#include <cstdlib>

#include "app/commands.h"

namespace cf::app {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A window needs an X or Wayland display, unless SDL was pointed at a driver of its own
// (offscreen, kmsdrm, ...).
bool HaveDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

}  // namespace

int RunPlay(const CommonOptions& common) {
    (void)common;
    const char* headless = "play headless with chipfall shot, chipfall run or chipfall sim";
#ifndef CHIPFALL_HAVE_SDL
    std::fprintf(stderr, "chipfall: this build has no window (built without SDL2); %s\n", headless);
    return kExitBadInput;
#endif
    if (!HaveDisplay()) {
        std::fprintf(stderr, "chipfall: no display found; %s\n", headless);
        return kExitBadInput;
    }
    std::fprintf(stderr, "chipfall: the game window is not built yet; %s\n", headless);
    return kExitBadInput;
}

}  // namespace cf::app
