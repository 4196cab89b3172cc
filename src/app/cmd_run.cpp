// `chipfall run LEVEL`: plays one level headless and prints a JSON summary.

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/headless_play.h"

namespace cf::app {

namespace {

// One `--swap X,Y,DIR`: board coordinates (x right, y up, (0,0) bottom-left) and a direction.
struct SwapArg {
    int x = 0;
    int y = 0;
    std::string dir;  // "up", "down", "left" or "right"
};

std::optional<int> ParseCoordinate(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<SwapArg> ParseSwap(const std::string& text) {
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const std::string_view all(text);
    const auto x = ParseCoordinate(all.substr(0, first));
    const auto y = ParseCoordinate(all.substr(first + 1, second - first - 1));
    const std::string dir(all.substr(second + 1));
    if (!x || !y) return std::nullopt;
    if (dir != "up" && dir != "down" && dir != "left" && dir != "right") return std::nullopt;
    return SwapArg{*x, *y, dir};
}

struct RunOptions {
    std::string level;  // a campaign level number or a level file
    std::vector<std::string> swapTexts;
    std::vector<SwapArg> swaps;
    std::string bot;
    int moves = 0;
    std::string until = "rest";
    double maxSeconds = 600;
};

// A campaign level by number, or a level file by path.
std::shared_ptr<LevelProfile> ChooseLevel(const std::string& arg) {
    int number = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
    if (ec == std::errc() && end == arg.data() + arg.size()) {
        auto level = Level::Get(number);
        if (!level)
            throw GameError("no level " + arg + " in the campaign (levels 1.." +
                            std::to_string(Level::all().size()) + ")");
        return level;
    }
    return ReadLevelFile(arg);
}

Side SideOfDirection(const std::string& dir) {
    if (dir == "up") return Side::Top;
    if (dir == "down") return Side::Bottom;
    if (dir == "left") return Side::Left;
    return Side::Right;
}

int RunLevel(const CommonOptions& common, RunOptions& options) {
    PlayOptions play;
    for (const std::string& text : options.swapTexts) {
        SwapArg swap = *ParseSwap(text);
        play.swaps.push_back({swap.x, swap.y, SideOfDirection(swap.dir)});
    }
    if (options.bot == "greedy") play.bot = PlayOptions::Bot::Greedy;
    if (options.bot == "random") play.bot = PlayOptions::Bot::Random;
    play.botMoves = options.moves;
    play.untilEnd = options.until == "end";
    play.maxSeconds = static_cast<float>(options.maxSeconds);
    const uint64_t seed = common.seed.value_or(1);
    play.botSeed = seed;

    RequireDataDir(common.dataDir);
    std::unique_ptr<World> world = MakeGameWorld(common.dataDir, seed);
    WorldScope scope(*world);
    // A run never touches the player's save: a fresh profile in memory.
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    std::shared_ptr<LevelProfile> level = ChooseLevel(options.level);
    BuildGameScene(*world);
    PlayOutcome outcome = PlayHeadless(*world, level, play);

    std::printf("%s\n", outcome.summary.dump().c_str());
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

Command AddRunCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("run", "Play one level headless and print a JSON summary");
    auto options = std::make_shared<RunOptions>();
    sub->add_option("LEVEL", options->level, "Level number of the campaign, or a level file")
        ->required();
    const CLI::Validator swapFormat(
        [](std::string& text) {
            return ParseSwap(text) ? std::string()
                                   : "expected X,Y,DIR with DIR up, down, left "
                                     "or right, got '" +
                                         text + "'";
        },
        "");
    sub->add_option("--swap", options->swapTexts,
                    "Swap the chip at X,Y (x right, y up, 0,0 bottom-left) towards DIR; "
                    "repeatable, made in order once the board is at rest")
        ->type_name("X,Y,DIR")
        ->check(swapFormat)
        ->allow_extra_args(false);
    auto* bot = sub->add_option("--bot", options->bot, "Let a bot play: greedy or random")
                    ->type_name("BOT")
                    ->check(CLI::IsMember({"greedy", "random"}));
    sub->add_option("--moves", options->moves,
                    "Number of moves the bot makes (without it, until the level is decided)")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxCount))
        ->needs(bot);
    sub->add_option("--until", options->until,
                    "Stop once the board is at rest after the last move, or once the level ends")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"rest", "end"}))
        ->capture_default_str();
    sub->add_option("--max-seconds", options->maxSeconds, "Bound in game seconds")
        ->type_name("S")
        ->check(CLI::Range(0.001, 1e9))
        ->capture_default_str();
    return {sub, [options, &common] { return RunLevel(common, *options); }};
}

}  // namespace cf::app
