// `chipfall` and `chipfall play`: the game in a window. Plain, it opens on the loading scene and
// plays on the saved profile. With --level it goes straight onto that level's board on a fresh
// profile in memory, where scripted swaps and bots can play it as `run` does, on the real clock.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "app/commands.h"
#include "app/play_options.h"
#include "app/replay_file.h"

#ifdef CHIPFALL_HAVE_SDL
#include "app/level_scene.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/scenes.h"
#include "platform/application_events.h"
#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/prefs.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/wall_clock.h"
#include "platform/world.h"
#include "progress/save_folder.h"
#include "services/services_setup.h"
#include "session/session_assistant.h"
#include "ui/game_camera.h"
#endif

namespace cf::app {

namespace {

struct WindowPlayOptions {
    std::string level;  // empty: the loading scene and the saved profile
    MoveArgs moves;
    BoosterArgs boosters;
    InventoryArgs inventory;
    const CLI::App* sub = nullptr;
    std::string until;  // "", "rest" or "end": when the window closes by itself
    double after = 0;   // > 0: close this many seconds after the last move
    std::string screenshot;
    std::string sizeText = "540x960";
    bool silent = false;
    std::string record;  // write a replay of the play here
    std::string replay;  // show this replay
};

#ifdef CHIPFALL_HAVE_SDL

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A window needs an X or Wayland display, unless SDL was pointed at a driver of its own
// (offscreen, kmsdrm, ...).
bool HaveDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

// Scripted and bot moves in the window, and the moment it closes by itself.
class WindowDirector {
  public:
    WindowDirector(const WindowPlayOptions& options, PlayOptions play,
                   std::shared_ptr<LevelProfile> level)
        : options_(options), mover_(std::move(play), std::move(level)) {}

    const MoveMaker& mover() const { return mover_; }

    void BeforeFrame(World& world) {
        const double now = world.clock().unscaledTime;
        mover_.BeforeFrame(Time::deltaTime());
        // Counted across frames: the player's own moves are made inside them.
        if (mover_.movesMade() != movesSeen_) lastMove_ = now;
        movesSeen_ = mover_.movesMade();
        if (lastMove_ < 0 && BoardArrived()) lastMove_ = now;  // no moves yet: count from here
        if (ShouldClose(now)) ApplicationEvents::Of(world).RequestQuit();
    }

  private:
    static bool BoardArrived() {
        const GameCamera& camera = Require(GameCamera::main(), "GameCamera");
        return Require(SessionAssistant::main(), "SessionAssistant").isPlaying() &&
               camera.playing && !camera.gliding();
    }

    bool ShouldClose(double now) {
        if (options_.until == "end" &&
            Require(SessionAssistant::main(), "SessionAssistant").levelDecided()) {
            // The win or lose page has a moment to come up before the window goes.
            if (decidedAt_ < 0) decidedAt_ = now;
            return now - decidedAt_ > 1.5;
        }
        if (options_.until == "rest" && !mover_.MovesLeft() && mover_.Rested()) return true;
        return options_.after > 0 && !mover_.MovesLeft() && lastMove_ >= 0 &&
               now - lastMove_ >= options_.after;
    }

    const WindowPlayOptions& options_;
    MoveMaker mover_;
    int movesSeen_ = 0;
    double lastMove_ = -1;
    double decidedAt_ = -1;
};

// The chosen level on a fresh profile: the scene's first frames give the profile its lives,
// then the level starts as the level popup's play button starts it.
void StartChosenLevel(World& world, std::shared_ptr<LevelProfile> level, const PlayOptions& play) {
    if (!world.RunUntil(HoldFirstStart(world), 10))
        throw GameError("the profile was not ready within 10 game seconds");
    ApplyInventoryOptions(play);
    FieldAssistant* field = FieldAssistant::main();
    if (!field) throw GameError("the game scene has no field assistant");
    LevelProfile::main() = std::move(level);
    field->StartRoutine(field->StartLevelRoutine());
}

// The moves of a play in the window as a replay: the director's (scripted, bot) as it makes
// them, the player's own (swipes, booster presses, targets and closes) as the game takes them,
// and the first thing a replay would not make again (the store, the pause page), which marks
// the record as one that cannot be replayed.
class WindowRecorder {
  public:
    WindowRecorder(Replay replay, PlayOptions& play) : replay_(std::move(replay)) {
        play.onMove = [this](long long frame, const PlayOptions::Scripted& move) {
            replay_.moves.emplace_back(frame, move);
        };
        play.recordsPlayer = true;
        play.onUnkept = [this](long long frame, const std::string& what) {
            if (replay_.notReplayable.empty())
                replay_.notReplayable = what + " at frame " + std::to_string(frame);
        };
    }

    void Write(const std::string& path) const {
        WriteReplay(replay_, path);
        if (!replay_.notReplayable.empty())
            std::fprintf(stderr, "chipfall play: %s cannot be replayed: %s\n", path.c_str(),
                         replay_.notReplayable.c_str());
    }

  private:
    Replay replay_;
};

int RunWindow(const CommonOptions& common, WindowPlayOptions options) {
    if (!options.replay.empty() &&
        (!options.level.empty() || options.moves.any() || !options.record.empty() ||
         !options.boosters.uses.empty() || !options.inventory.give.empty() ||
         !options.inventory.equip.empty()))
        throw GameError(
            "--replay shows the replay's own play; --level, --swap, --bot, --booster, --give, "
            "--equip and --record cannot be given with it");
    if (!options.record.empty() && options.level.empty()) throw GameError("--record needs --level");
    std::optional<Replay> replay;
    if (!options.replay.empty()) {
        replay = ReadReplay(options.replay);
        options.level = replay->level;
    }
    if (options.level.empty() && (options.moves.any() || !options.until.empty()))
        throw GameError("--swap, --bot and --until need --level");
    if (options.level.empty() &&
        (!options.boosters.uses.empty() || !options.inventory.give.empty() ||
         !options.inventory.equip.empty()))
        throw GameError(
            "--booster, --give and --equip need --level: the saved profile is not "
            "changed");
    if (!options.screenshot.empty() && options.until.empty() && options.after <= 0)
        throw GameError("--screenshot needs --until or --after: it is the window's last frame");
    if (!options.screenshot.empty()) RequireWritableFile(options.screenshot, "--screenshot");
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "chipfall: no display found; play headless with chipfall shot, "
                     "chipfall run or chipfall sim\n");
        return kExitBadInput;
    }
    RequireDataDir(common.dataDir);
    const uint64_t seed = replay        ? replay->seed
                          : common.seed ? *common.seed
                                        : std::random_device{}();
    auto world = MakeGameWorld(common.dataDir, seed);
    WorldScope scope(*world);
    world->log().echo = true;
    world->log().echoLevel = LogLevel::Warning;
    world->SetWallClock(std::make_unique<SystemWallClock>());
    const bool chosen = !options.level.empty();
    std::shared_ptr<LevelProfile> level;
    PlayOptions play;
    if (chosen) {
        world->SetPrefs(std::make_unique<MemoryPrefStore>());  // the saved profile stays as it is
        level = ResolveLevel(options.level);
        if (replay) {
            CheckReplayFits(*replay, common.dataDir, *level);
            replay->Fill(play);
            play.untilEnd = false;  // the window closes by --until and --after only
        } else {
            options.moves.Fill(play);
            options.boosters.Fill(*options.sub, options.moves, play);
            options.inventory.Fill(play);
            play.botSeed = seed;
        }
        CheckSwapsOnBoard(play.script, level->width, level->height);
    } else {
        OpenSaveFolder(*world, ResolveSaveFolder(common.saveDir));
    }

    sdl::WindowOptions window_options;
    ParseSize(options.sizeText, window_options.width, window_options.height);
    window_options.settings = sdl::LoadRenderSettings(common.dataDir);
    // A bot keeps playing when the window loses focus; a person gets the pause page.
    window_options.pauseWhenAway = options.moves.bot.empty();
    sdl::DesktopWindow window(window_options, &world->log());
    if (!options.silent) SetAudio(*world, std::make_unique<sdl::MixerAudio>(&world->log()));
    // A chosen level is a try-out, as `run` is: the channel answers without its screens.
    if (!chosen) UseDesktopChannelScreens(*world);
    RegisterScenes(*world);

    std::unique_ptr<WindowDirector> director;
    std::unique_ptr<WindowRecorder> recorder;
    if (!options.record.empty())
        recorder = std::make_unique<WindowRecorder>(
            StartReplay(common.dataDir, options.level, *level, seed, play), play);
    if (chosen) {
        world->LoadSceneNow(kGameScene);
        StartChosenLevel(*world, level, play);
        director = std::make_unique<WindowDirector>(options, std::move(play), level);
        window.beforeFrame = [&director](World& w) { director->BeforeFrame(w); };
    } else {
        // The loading scene first, then the start scene; its play button opens the game
        // scene, where the profile's first start goes into level 1.
        world->LoadSceneNow(kLoadingScene);
    }
    std::string shotError;
    bool shotSaved = false;
    if (!options.screenshot.empty())
        window.afterDraw = [&](World& w) {
            if (!ApplicationEvents::Of(w).quitRequested()) return;
            shotSaved = window.SaveScreenshot(options.screenshot, &shotError);
        };
    window.Run(*world);
    if (recorder) recorder->Write(options.record);
    world->prefs().TrySave(world->log(), "Prefs", "the preferences on quitting");
    // The scene goes before the audio device it plays on.
    world.reset();
    if (!options.screenshot.empty() && !shotSaved)
        throw GameError("the screenshot was not saved: " +
                        (shotError.empty() ? std::string("the window closed first") : shotError));
    return kExitOk;
}

#endif

}  // namespace

int RunPlay(const CommonOptions& common) {
#ifndef CHIPFALL_HAVE_SDL
    (void)common;
    std::fprintf(stderr,
                 "chipfall: this build has no window (built without SDL2); play headless with "
                 "chipfall shot, chipfall run or chipfall sim\n");
    return kExitBadInput;
#else
    return RunWindow(common, WindowPlayOptions{});
#endif
}

Command AddPlayCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("play", "Play in a window (what plain chipfall does)");
    auto options = std::make_shared<WindowPlayOptions>();
    sub->add_option("--level", options->level,
                    "Go straight onto this level (number or level file), on a fresh profile in "
                    "memory: the saved one is left alone")
        ->type_name("LEVEL");
    options->moves.AddTo(sub);
    options->boosters.AddTo(sub);
    options->inventory.AddTo(sub);
    options->sub = sub;
    sub->add_option("--until", options->until,
                    "Close the window once the board rests after the last move, or once the "
                    "level is won or lost")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"rest", "end"}));
    sub->add_option("--after", options->after,
                    "Close the window this many seconds after the last move (or after the board "
                    "arrived, without moves)")
        ->type_name("S")
        ->check(NumberIn(0.001, 1e6));
    sub->add_option("--screenshot", options->screenshot,
                    "Save the window's last frame as PNG (with --until or --after)")
        ->type_name("OUT.png");
    AddSizeOption(sub, options->sizeText, "Size of the window in points");
    sub->add_option("--record", options->record,
                    "Write a replay of the play on --level to FILE (the player's swipes and "
                    "booster uses and the bot's or scripted moves, with their frames)")
        ->type_name("FILE");
    sub->add_option("--replay", options->replay,
                    "Show a replay (from run, play or sim --keep-replays) in the window")
        ->type_name("FILE");
    sub->add_flag("--silent", options->silent, "No sound");
    return {sub, [options, &common] {
#ifndef CHIPFALL_HAVE_SDL
                (void)options;
                return RunPlay(common);
#else
                return RunWindow(common, *options);
#endif
            }};
}

}  // namespace cf::app
