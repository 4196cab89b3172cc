// `chipfall shot OUT.png`: renders a frame offscreen and saves it as a PNG.

#include <charconv>
#include <cstdio>
#include <memory>

#include "app/commands.h"
#include "app/level_scene.h"
#include "app/map_shot.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/scenes.h"
#include "platform/errors.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

#ifdef CHIPFALL_HAVE_SDL
#include "platform/sdl/offscreen.h"
#include "platform/sdl/render_settings.h"
#endif

namespace cf::app {

namespace {

struct ShotOptions {
    std::string out;
    std::string level;  // empty: the screen the game opens on
    int frames = 1;
    std::string sizeText = "540x960";
    int width = 540;
    int height = 960;
    std::string page;  // a UI page to show instead of the default one
    int scene = -1;    // the loading (0) or start (1) scene instead of the game scene
    int progress = 0;  // 0: a fresh profile
    float scroll = 0;  // pixels up the map
};

// "WxH" with both sides in 1..8192, so a typo cannot ask for gigabytes of pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto w = std::from_chars(begin, begin + x, width);
    auto h = std::from_chars(begin + x + 1, end, height);
    if (w.ec != std::errc() || w.ptr != begin + x || h.ec != std::errc() || h.ptr != end)
        return false;
    return width >= 1 && width <= 8192 && height >= 1 && height <= 8192;
}

int RunShot(const CommonOptions& common, ShotOptions& options) {
    ParseSize(options.sizeText, options.width, options.height);
#ifndef CHIPFALL_HAVE_SDL
    (void)common;
    std::fprintf(stderr, "chipfall shot: this build has no renderer (built without SDL2)\n");
    return kExitBadInput;
#else
    RequireDataDir(common.dataDir);
    // The shot never touches the player's profile: a fresh one in memory.
    auto world = MakeGameWorld(common.dataDir, common.seed.value_or(1));
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    WorldScope scope(*world);
    world->screen().width = options.width;
    world->screen().height = options.height;
    // A page is shown over the map unless a level is asked for: no first start into level 1.
    if (!options.page.empty() && options.level.empty())
        ProfileAssistant::links().startFirstLevel = nullptr;
    if (options.progress > 0) SeedMapProgress(*world, options.progress);
    if (options.scene == kLoadingScene || options.scene == kStartScene) {
        RegisterScenes(*world);
        world->LoadSceneNow(options.scene);
        world->RunFrames(options.frames);
        sdl::OffscreenTarget target(options.width, options.height,
                                    sdl::LoadRenderSettings(common.dataDir).font, &world->log());
        target.Render(*world);
        std::string error;
        if (!target.SavePng(options.out, &error)) throw GameError(error);
        return kExitOk;
    }
    BuildGameScene(*world);
    world->RunFrames(1);  // the scene's first frame: its default page shows
    if (!options.level.empty()) StartLevelAndSettle(*world, ResolveLevel(options.level));
    if (!options.page.empty()) {
        UIAssistant* ui = UIAssistant::main();
        // A page, or a panel of its own (the update notice) over the page the game shows.
        if (!ui || (!ui->FindPage(options.page) && !ui->FindPanel(options.page)))
            throw GameError("no page or panel named '" + options.page + "'");
        world->RunUntil([] { return CPanel::uiAnimation() == 0; }, 5);
        if (!LevelProfile::main()) LevelProfile::main() = Level::Get(1);  // for the level's texts
        if (ui->FindPage(options.page))
            ui->ShowPage(options.page, true);
        else
            ui->SetPanelVisible(options.page, true, true);
    }
    if (options.scroll != 0) {
        world->RunFrames(2);  // the map's first section comes up
        ScrollMap(*world, options.scroll);
    }
    world->RunFrames(options.frames);

    sdl::OffscreenTarget target(options.width, options.height,
                                sdl::LoadRenderSettings(common.dataDir).font, &world->log());
    target.Render(*world);
    std::string error;
    if (!target.SavePng(options.out, &error)) throw GameError(error);
    return kExitOk;
#endif
}

}  // namespace

Command AddShotCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("shot", "Render a frame offscreen and save it as PNG");
    auto options = std::make_shared<ShotOptions>();
    sub->add_option("OUT", options->out, "PNG file to write")->type_name("OUT.png")->required();
    sub->add_option("--level", options->level,
                    "Level number or level file to start; the frames count from the moment its "
                    "board stands and the camera has arrived")
        ->type_name("LEVEL");
    sub->add_option("--frames", options->frames, "Frames to step before the shot")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxCount))
        ->capture_default_str();
    const CLI::Validator sizeFormat(
        [](std::string& text) {
            int w = 0, h = 0;
            return ParseSize(text, w, h) ? std::string()
                                         : "expected WxH within 1..8192, got '" + text + "'";
        },
        "");
    sub->add_option("--size", options->sizeText, "Size of the frame in pixels")
        ->type_name("WxH")
        ->check(sizeFormat)
        ->capture_default_str();
    sub->add_option("--scene", options->scene, "Render the loading (0) or start (1) scene")
        ->type_name("N")
        ->check(CLI::Range(0, 1));
    sub->add_option("--page", options->page, "UI page (or panel) to show")->type_name("NAME");
    sub->add_option("--progress", options->progress,
                    "Play on a profile that has won the levels below LEVEL (one to three stars "
                    "in turn) and stands at LEVEL")
        ->type_name("LEVEL")
        ->check(CLI::Range(1, 100000));
    sub->add_option("--scroll", options->scroll,
                    "Scroll the shown level map by this many pixels (negative: down the map)")
        ->type_name("PX")
        ->check(CLI::Range(-1e6, 1e6));
    return {sub, [options, &common] { return RunShot(common, *options); }};
}

}  // namespace cf::app
