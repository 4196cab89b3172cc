#pragma once
// Options of the commands that play or show a level (run, shot and the window): scripted swaps,
// a bot and a screen size, read the same way everywhere.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "session/headless_play.h"

namespace cf::app {

// The texts as given on the command line; Fill turns them into a play.
struct MoveArgs {
    std::vector<std::string> swaps;  // "X,Y,DIR"
    std::string bot;                 // "", "greedy" or "random"
    int moves = 0;
    CLI::Option* swapOption = nullptr;

    // --swap (repeatable), --bot and --moves, checked as they are parsed.
    void AddTo(CLI::App* sub);
    // The swaps and the bot of `play`; the texts have passed the checks.
    void Fill(PlayOptions& play) const;
    bool any() const { return !swaps.empty() || !bot.empty(); }
};

// --give ITEM=N and --equip ID (repeatable; run and sim): the fresh profile's items and the
// start-up boosters in its bag. The ids are checked against the store once the data is read.
struct InventoryArgs {
    std::vector<std::string> give;  // "ITEM=N"
    std::vector<std::string> equip;

    void AddTo(CLI::App* sub);
    void Fill(PlayOptions& play) const;
};

// --booster USE (repeatable; run): booster uses, made in one ordered list with the --swaps.
struct BoosterArgs {
    std::vector<std::string> uses;
    CLI::Option* option = nullptr;

    void AddTo(CLI::App* sub);
    // After the parse: the swaps of `moves` and these uses, in command-line order.
    void Fill(const CLI::App& sub, const MoveArgs& moves, PlayOptions& play) const;
};

// "spoon:X,Y", "finger:X,Y", "hand:X,Y,DIR" or "shaker".
std::optional<BoosterUse> ParseBoosterUse(const std::string& text);
// "ITEM=N" with N in 0..kMaxCount.
std::optional<std::pair<std::string, int>> ParseGift(const std::string& text);

// "X,Y,DIR": board coordinates (x right, y up, (0,0) bottom-left) and up, down, left or right.
std::optional<PlayOptions::Swap> ParseSwap(const std::string& text);

// The swap as it is written on the command line: "X,Y,DIR".
std::string SwapText(const PlayOptions::Swap& swap);
// A scripted move as the command line gives it ("--swap X,Y,DIR", "--booster spoon:X,Y"), or a
// replay's step ("the replay's press spoon").
std::string ScriptedText(const PlayOptions::Scripted& move);

// Throws GameError naming the first swap from or towards a cell outside a width x height board.
// Swaps on the board are left to the rules, which may refuse them as they would a player's.
void CheckSwapsOnBoard(const std::vector<PlayOptions::Scripted>& script, int width, int height);

// "WxH" with both sides in 1..8192, so a typo cannot ask for gigabytes of pixels.
bool ParseSize(const std::string& text, int& width, int& height);
// --size WxH into `text`, checked as it is parsed.
void AddSizeOption(CLI::App* sub, std::string& text, const std::string& description);

}  // namespace cf::app
