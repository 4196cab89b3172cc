#pragma once
// The command line: main.cpp builds the app and the common options, and each subcommand lives
// in its own cmd_<name>.cpp, which adds itself to the app through one function below. A command
// owns its options; the function it returns runs it once the line has been parsed.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cf::app {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInternal = 1;  // a fault of ours, never bad input
inline constexpr int kExitBadInput = 2;  // bad arguments or data, or not built yet

// Upper bound of counts on the command line (plays, moves, frames).
inline constexpr int kMaxCount = 1'000'000'000;

// Options every command reads; filled by the parser before any command runs.
struct CommonOptions {
    std::string dataDir;
    std::string saveDir;
    std::optional<uint64_t> seed;
};

struct Command {
    CLI::App* sub = nullptr;
    std::function<int()> run;
};

// `common` outlives the parse and the run; commands read it only when they run.
Command AddRunCommand(CLI::App& app, const CommonOptions& common);
Command AddSimCommand(CLI::App& app, const CommonOptions& common);
Command AddCheckCommand(CLI::App& app, const CommonOptions& common);
Command AddShotCommand(CLI::App& app, const CommonOptions& common);
Command AddProfileCommand(CLI::App& app, const CommonOptions& common);
Command AddPlayCommand(CLI::App& app, const CommonOptions& common);

// Plain `chipfall`: the game in a window.
int RunPlay(const CommonOptions& common);

// Shared helpers (commands.cpp).

// Throws GameError naming `dir` when it is not a readable folder.
void RequireDataDir(const std::string& dir);

// Throws GameError naming `path` when a file cannot be written there (no such folder, a folder
// by that name, no permission), so that a long play does not end in a lost picture. Nothing is
// created.
void RequireWritableFile(const std::string& path, const std::string& what);

// The line a command prints before exiting with kExitBadInput while it is not built yet.
int NotBuiltYet(const std::string& command);

// Checks of numeric options that say plainly what is wrong: "'abc' is not a number",
// "expected a whole number from 1 to 1000000000, got 2.5".
CLI::Validator NumberIn(double min, double max);
CLI::Validator WholeNumberIn(long long min, long long max);

// The lines of a message, each without its line break and trailing blanks, blank ones left out:
// a message listing several problems, one a line, is printed a line for each.
std::vector<std::string> Lines(const std::string& text);

}  // namespace cf::app
