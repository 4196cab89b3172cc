// `chipfall run LEVEL`: plays one level headless and prints a JSON summary.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/level_scene.h"
#include "app/play_options.h"
#include "app/replay_file.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/plain_number.h"
#include "platform/world.h"
#include "services/services_setup.h"
#include "session/headless_play.h"

namespace cf::app {

namespace {

// CLI11 writes the parsed arguments straight into these fields. RunLevel takes the struct as
// non-const because a replay's level is stored in `level`, after which new and repeated plays
// share the same steps.
struct RunOptions {
    std::string level;  // a campaign level number or a level file
    MoveArgs moves;
    BoosterArgs boosters;
    InventoryArgs inventory;
    // CheckReplayAlone asks this whether an option was given. The fields cannot tell: `until`
    // holds "rest" both by default and when it is typed.
    const CLI::App* sub = nullptr;
    std::string until = "rest";
    double maxSeconds = 600;
    std::string record;  // write a replay of the play here
    std::string replay;  // play this replay instead
};

// A replay brings its own level, moves and limits; nothing on the command line may add to them.
void CheckReplayAlone(const RunOptions& options) {
    // These names must match the ones registered on the subcommand, because CLI11's count() throws
    // for a name it does not know. A new option that shapes the play has to be listed here to be
    // refused beside --replay.
    const char* alone[] = {"LEVEL",  "--swap",  "--bot",   "--moves",       "--booster",
                           "--give", "--equip", "--until", "--max-seconds", "--record"};
    for (const char* name : alone)
        if (options.sub->count(name) > 0)
            throw GameError(std::string("--replay plays the replay's own play; ") + name +
                            " cannot be given with it");
}

int RunLevel(const CommonOptions& common, RunOptions& options) {
    const bool replaying = !options.replay.empty();
    if (replaying) CheckReplayAlone(options);
    if (!replaying && options.level.empty())
        throw GameError("run needs a LEVEL (or --replay FILE)");
    PlayOptions play;
    std::optional<Replay> replay;
    if (replaying) {
        // The replay fills the same PlayOptions that the command line would. --seed is not read on
        // this path.
        replay = ReadReplay(options.replay);
        replay->Fill(play);
        options.level = replay->level;
    } else {
        options.moves.Fill(play);
        options.boosters.Fill(*options.sub, options.moves, play);
        options.inventory.Fill(play);
        play.untilEnd = options.until == "end";
        play.maxSeconds = static_cast<float>(options.maxSeconds);
        play.botSeed = common.seed.value_or(1);
    }
    // Read after both branches, so the world is seeded with the bot's number: --seed or 1 for a
    // new play, or what the replay left in botSeed.
    const uint64_t seed = play.botSeed;

    RequireDataDir(common.dataDir);
    std::unique_ptr<World> world = MakeGameWorld(common.dataDir, seed);
    WorldScope scope(*world);
    // A run never touches the player's save: a fresh profile in memory.
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    std::shared_ptr<LevelProfile> level = ResolveLevel(options.level);
    // This needs the resolved level and comes before the play, so a replay that no longer fits its
    // data or level stops here without a summary.
    if (replaying) CheckReplayFits(*replay, common.dataDir, *level);
    if (!options.record.empty()) {
        // `replay` is free to use here, since CheckReplayAlone refuses --record beside --replay.
        // The callback holds a reference to it, so it has to stay alive until PlayHeadless
        // returns.
        replay = StartReplay(common.dataDir, options.level, *level, seed, play);
        play.onMove = [&replay](long long frame, const PlayOptions::Scripted& move) {
            replay->moves.emplace_back(frame, move);
        };
    }
    CheckSwapsOnBoard(play.script, level->width, level->height);
    BuildGameScene(*world);
    PlayOutcome outcome = PlayHeadless(*world, level, play);
    // A play that stops undecided passes, even with moves left over. The unmade moves are the tail
    // of the script: with 5 given and 2 unmade, index 5 - 2 = 3 names the fourth move as the first
    // one not made.
    if (outcome.result != PlayEnd::Playing && outcome.scriptedUnmade > 0)
        throw GameError("the level was " + std::string(PlayEndName(outcome.result)) + " before " +
                        CountOf(static_cast<long long>(outcome.scriptedUnmade), "move") +
                        " of those given could be made, from " +
                        ScriptedText(play.script[play.script.size() - outcome.scriptedUnmade]) +
                        " on: moves are made while the level plays and has moves or time left");
    // Written after the check above, so a play that ended before its scripted moves were made
    // leaves no replay.
    if (!options.record.empty()) WriteReplay(*replay, options.record);
    // The page a decided level ends on asks for its ads at its first frame.
    if (outcome.result != PlayEnd::Playing) world->RunFrames(1);
    // Collected after the extra frame, or the ad calls made in it would be left out of the
    // summary.
    outcome.summary["bridgeCalls"] = BridgeCallNames(*world);

    std::printf("%s\n", outcome.summary.dump().c_str());
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

Command AddRunCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("run", "Play one level headless and print a JSON summary");
    // CLI11 keeps references to these fields, and the returned callback runs after this function
    // has ended, so the pointer it captures keeps them alive. `common` is captured by reference
    // and must outlive the command.
    auto options = std::make_shared<RunOptions>();
    sub->add_option("LEVEL", options->level, "Level number of the campaign, or a level file");
    options->moves.AddTo(sub);
    options->boosters.AddTo(sub);
    options->inventory.AddTo(sub);
    options->sub = sub;
    sub->add_option("--until", options->until,
                    "Stop once the board is at rest after the last move, or once the level ends")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"rest", "end"}))
        ->capture_default_str();
    sub->add_option("--max-seconds", options->maxSeconds, "Bound in game seconds")
        ->type_name("S")
        ->check(NumberIn(0.001, 1e9))
        ->capture_default_str();
    sub->add_option("--record", options->record,
                    "Write a replay of the play to FILE (its moves with their frames, the seed and "
                    "what the data and level were)")
        ->type_name("FILE");
    sub->add_option("--replay", options->replay,
                    "Play a replay again, exactly (in place of LEVEL and moves); refused when the "
                    "data or the level changed since")
        ->type_name("FILE");
    return {sub, [options, &common] { return RunLevel(common, *options); }};
}

}  // namespace cf::app
