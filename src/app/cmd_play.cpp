// Plain `chipfall`: the game in a window.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/commands.h"

#ifdef CHIPFALL_HAVE_SDL
#include "board/field_assistant.h"
#include "game/game_setup.h"
#include "game/scenes.h"
#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/wall_clock.h"
#include "platform/world.h"
#include "progress/save_folder.h"
#include "services/services_setup.h"
#include "ui/game_camera.h"
#endif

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
    const char* headless = "play headless with chipfall shot, chipfall run or chipfall sim";
#ifndef CHIPFALL_HAVE_SDL
    (void)common;
    std::fprintf(stderr, "chipfall: this build has no window (built without SDL2); %s\n", headless);
    return kExitBadInput;
#else
    if (!HaveDisplay()) {
        std::fprintf(stderr, "chipfall: no display found; %s\n", headless);
        return kExitBadInput;
    }
    RequireDataDir(common.dataDir);
    const uint64_t seed = common.seed ? *common.seed : std::random_device{}();
    auto world = MakeGameWorld(common.dataDir, seed);
    WorldScope scope(*world);
    world->log().echo = true;
    world->log().echoLevel = LogLevel::Warning;
    world->SetWallClock(std::make_unique<SystemWallClock>());
    OpenSaveFolder(*world, ResolveSaveFolder(common.saveDir));

    sdl::WindowOptions options;
    options.settings = sdl::LoadRenderSettings(common.dataDir);
    sdl::DesktopWindow window(options, &world->log());
    SetAudio(*world, std::make_unique<sdl::MixerAudio>(&world->log()));
    UseDesktopChannelScreens(*world);
    // The loading scene first, then the start scene; its play button opens the game scene,
    // where the profile's first start goes into level 1.
    RegisterScenes(*world);
    world->LoadSceneNow(kLoadingScene);
    // A board that stands a second without the session gliding the camera in gets it glided.
    double boardSince = -1;
    window.beforeFrame = [&boardSince](World& w) {
        FieldAssistant* field = FieldAssistant::main();
        if (!field || !field->field) return;
        if (boardSince < 0) boardSince = w.clock().unscaledTime;
        GameCamera* camera = GameCamera::main();
        if (camera && !camera->playing && !camera->gliding() &&
            w.clock().unscaledTime - boardSince > 1)
            camera->ShowField();
    };
    window.Run(*world);
    world->prefs().Save();
    // The scene goes before the audio device it plays on.
    world.reset();
    return kExitOk;
#endif
}

}  // namespace cf::app
