// `chipfall check [DATA_DIR]`: runs every loader over a data folder and lists every problem.

#include <cstdio>
#include <memory>

#include "app/commands.h"
#include "game/game_setup.h"

namespace cf::app {

namespace {

int RunCheck(const std::string& dir) {
    RequireDataDir(dir);
    const DataReport report = CheckGameData(dir);
    for (const std::string& error : report.errors)
        std::printf("error: %s\n", OneLine(error).c_str());
    for (const std::string& warning : report.warnings)
        std::printf("warning: %s\n", OneLine(warning).c_str());
    std::fflush(stdout);
    if (!report.ok()) {
        std::fprintf(stderr, "chipfall check: %zu error(s), %zu warning(s) in %s\n",
                     report.errors.size(), report.warnings.size(), dir.c_str());
        return kExitBadInput;
    }
    std::printf("%s: ok, %zu warning(s)\n", dir.c_str(), report.warnings.size());
    return kExitOk;
}

}  // namespace

Command AddCheckCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("check", "Validate all game data; exit 0, or 2 with messages");
    auto dir = std::make_shared<std::string>();
    sub->add_option("DATA_DIR", *dir, "Data folder to check (default: --data)");
    return {sub, [dir, &common] { return RunCheck(dir->empty() ? common.dataDir : *dir); }};
}

}  // namespace cf::app
