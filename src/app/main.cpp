// The command line's one boundary: every error of parsing, data or play ends here on stderr, a
// line for each problem it lists, and an exit code.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "game/game_setup.h"
#include "platform/errors.h"

namespace {

// Each problem of the message on a line of its own, named after the command.
int Fail(int code, const std::string& message, const std::string& where = "chipfall") {
    std::vector<std::string> lines = cf::app::Lines(message);
    if (lines.empty()) lines.emplace_back("failed, without saying why");
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s: %s\n", where.c_str(), line.c_str());
    return code;
}

// Digits only: strtoull, under the parser, would turn "-1" into the largest seed.
std::string CheckSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
    return {};
}

// Runs a command; its errors are reported here, once, named after the command.
int Guarded(const std::string& where, const std::function<int()>& run) {
    try {
        return run();
    } catch (const cf::DataError& e) {
        return Fail(cf::app::kExitBadInput, e.what(), where);
    } catch (const cf::GameError& e) {
        return Fail(cf::app::kExitBadInput, e.what(), where);
    } catch (const std::exception& e) {
        return Fail(cf::app::kExitInternal, std::string("internal error: ") + e.what(), where);
    }
}

// The common options, for the foot of every command's help: errors point there.
std::string CommonOptionsHelp(const CLI::App& app) {
    std::string text = "Common options (before or after the command):\n";
    for (const CLI::Option* option : app.get_options()) {
        const std::string name = option->get_name();
        if (name == "--help" || name == "--version") continue;
        std::string left = "  " + name + " " + option->get_type_name();
        left.resize(std::max<size_t>(left.size() + 2, 30), ' ');
        text += left + option->get_description() + "\n";
    }
    return text;
}

// Plain `chipfall` is `chipfall play`, options and all: `chipfall --silent` plays silently.
// Without a command on the line (and not asking for help or the version), "play" goes in front.
std::vector<std::string> WithPlayByDefault(int argc, char** argv,
                                           const std::vector<cf::app::Command>& commands) {
    std::vector<std::string> args(argv, argv + argc);
    // A first word that is no option is a command, or a typo to be reported as one.
    if (args.size() < 2 || args[1].rfind("-", 0) != 0) return args;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h" || args[i] == "--version") return args;
        for (const cf::app::Command& command : commands)
            if (args[i] == command.sub->get_name()) return args;
    }
    args.insert(args.begin() + 1, "play");
    return args;
}

int Main(int argc, char** argv) {
    using namespace cf::app;

    CLI::App app{"Chipfall, a match-three puzzle game", "chipfall"};
    app.set_version_flag("--version", "chipfall " CHIPFALL_VERSION);
    // Common options may also follow the subcommand: `chipfall run 3 --seed 7`.
    app.fallthrough();
    app.require_subcommand(0, 1);

    CommonOptions common;
    common.dataDir = cf::DefaultDataDir();
    app.add_option("--data", common.dataDir, "Folder of the game data")
        ->type_name("DIR")
        ->capture_default_str();
    // Empty means the default folder, which ResolveSaveFolder finds when a command needs it.
    app.add_option("--save-dir", common.saveDir,
                   "Folder of the saved profile (default: $XDG_DATA_HOME/chipfall, else "
                   "~/.local/share/chipfall)")
        ->type_name("DIR");
    app.add_option("--seed", common.seed, "Seed of the game's random source")
        ->type_name("N")
        ->check(CLI::Validator(CheckSeed, ""));

    const std::vector<Command> commands = {
        AddRunCommand(app, common),  AddSimCommand(app, common),     AddCheckCommand(app, common),
        AddShotCommand(app, common), AddProfileCommand(app, common), AddPlayCommand(app, common),
    };

    for (const Command& command : commands)
        command.sub->footer(CommonOptionsHelp(app));

    std::vector<std::string> args = WithPlayByDefault(argc, argv, commands);
    std::vector<char*> line;
    for (std::string& arg : args)
        line.push_back(arg.data());
    try {
        app.parse(static_cast<int>(line.size()), line.data());
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::string where = "chipfall";
        for (const Command& command : commands)
            if (command.sub->parsed()) where += " " + command.sub->get_name();
        return Fail(kExitBadInput, std::string(e.what()) + " (see " + where + " --help)", where);
    }

    for (const Command& command : commands)
        if (command.sub->parsed())
            return Guarded("chipfall " + command.sub->get_name(), command.run);
    return Guarded("chipfall", [&common] { return RunPlay(common); });
}

}  // namespace

int main(int argc, char** argv) {
    return Guarded("chipfall", [argc, argv] { return Main(argc, argv); });
}
