// `chipfall shot OUT.png`: renders a frame offscreen and saves it as a PNG.

#include <cstdio>
#include <memory>

#include "app/commands.h"
#include "app/level_scene.h"
#include "app/map_shot.h"
#include "app/play_options.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/scenes.h"
#include "platform/errors.h"
#include "platform/prefs.h"
#include "platform/text_metrics.h"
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
    std::string page;   // a UI page to show instead of the default one
    int scene = -1;     // the loading (0) or start (1) scene instead of the game scene
    int progress = 0;   // 0: a fresh profile
    float scroll = 0;   // pixels up the map
    MoveArgs moves;     // made on the level's board before the frames are stepped
    std::string until;  // "end": the frames count from the level's end
};

#ifdef CHIPFALL_HAVE_SDL
// Renders what the world shows and writes the PNG.
void SaveShot(World& world, sdl::OffscreenTarget& target, const ShotOptions& options) {
    target.Render(world);
    std::string error;
    if (!target.SavePng(options.out, &error)) throw GameError(error);
}
#endif

int RunShot(const CommonOptions& common, ShotOptions& options) {
    ParseSize(options.sizeText, options.width, options.height);
#ifndef CHIPFALL_HAVE_SDL
    (void)common;
    std::fprintf(stderr, "chipfall shot: this build has no renderer (built without SDL2)\n");
    return kExitBadInput;
#else
    RequireDataDir(common.dataDir);
    RequireWritableFile(options.out, "the shot");
    // The shot never touches the player's profile: a fresh one in memory.
    auto world = MakeGameWorld(common.dataDir, common.seed.value_or(1));
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    WorldScope scope(*world);
    world->screen().width = options.width;
    world->screen().height = options.height;
    const sdl::RenderSettings settings = sdl::LoadRenderSettings(common.dataDir);
    sdl::OffscreenTarget target(options.width, options.height, settings.font, &world->log());
    target.painter().SetShading(settings.shading);
    // Layouts that set things beside a text measure it with the font the shot draws with.
    const TextMeasureLoan measure(*world, target.painter().Measure());
    // A page is shown over the map unless a level is asked for: no first start into level 1.
    if (!options.page.empty() && options.level.empty())
        ProfileAssistant::links().startFirstLevel = nullptr;
    if (options.progress > 0) SeedMapProgress(*world, options.progress);
    if (options.scene == kLoadingScene || options.scene == kStartScene) {
        RegisterScenes(*world);
        world->LoadSceneNow(options.scene);
        world->RunFrames(options.frames);
        SaveShot(*world, target, options);
        return kExitOk;
    }
    BuildGameScene(*world);
    world->RunFrames(1);  // the scene's first frame: its default page shows
    PlayOptions play;
    options.moves.Fill(play);
    play.botSeed = common.seed.value_or(1);
    if (!options.level.empty()) {
        std::shared_ptr<LevelProfile> level = ResolveLevel(options.level);
        CheckSwapsOnBoard(play.script, level->width, level->height);
        StartLevelAndSettle(*world, level);
    }
    play.untilEnd = options.until == "end";
    if (play.untilEnd && options.level.empty()) throw GameError("--until needs --level");
    if (options.moves.any() || play.untilEnd) {
        if (options.level.empty()) throw GameError("--swap and --bot need --level");
        if (!options.moves.bot.empty() && options.moves.moves == 0 && !play.untilEnd)
            throw GameError(
                "--bot needs --moves or --until end here: the shot is taken after the last move");
        // The frames count from the last move, so --frames picks a moment of its cascade.
        PlayMovesThenStep(*world, play, options.frames);
        options.frames = 0;
    }
    if (!options.page.empty()) {
        UIAssistant* ui = &Require(UIAssistant::main(), "UIAssistant");
        // A page, or a panel of its own (the update notice) over the page the game shows.
        if (!ui->FindPage(options.page) && !ui->FindPanel(options.page))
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
    if (options.frames > 0) world->RunFrames(options.frames);

    SaveShot(*world, target, options);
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
                    "board stands and the camera has arrived, or from the last move")
        ->type_name("LEVEL");
    sub->add_option("--frames", options->frames,
                    "Frames to step before the shot (after the last --swap or bot move: 0 shows "
                    "the frame of the move)")
        ->type_name("N")
        ->check(WholeNumberIn(0, kMaxCount))
        ->capture_default_str();
    AddSizeOption(sub, options->sizeText, "Size of the frame in pixels");
    sub->add_option("--scene", options->scene, "Render the loading (0) or start (1) scene")
        ->type_name("N")
        ->check(WholeNumberIn(0, 1));
    sub->add_option("--page", options->page, "UI page (or panel) to show")->type_name("NAME");
    sub->add_option("--progress", options->progress,
                    "Play on a profile that has won the levels below LEVEL (one to three stars "
                    "in turn) and stands at LEVEL")
        ->type_name("LEVEL")
        ->check(WholeNumberIn(1, 100000));
    sub->add_option("--scroll", options->scroll,
                    "Scroll the shown level map by this many pixels (negative: down the map)")
        ->type_name("PX")
        ->check(NumberIn(-1e6, 1e6));
    options->moves.AddTo(sub);
    sub->add_option("--until", options->until,
                    "end: play the moves (the bot's until the level is decided, without --moves), "
                    "then count the frames from the end page")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"end"}));
    return {sub, [options, &common] { return RunShot(common, *options); }};
}

}  // namespace cf::app
