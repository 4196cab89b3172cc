// The command line's one boundary: every error of parsing, data or play ends here as one line
// on stderr and an exit code.

#include <CLI/CLI.hpp>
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

int Fail(int code, const std::string& message, const std::string& where = "chipfall") {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), cf::app::OneLine(message).c_str());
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

    try {
        app.parse(argc, argv);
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
