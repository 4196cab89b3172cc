// `chipfall check [DATA_DIR | LEVEL.json...]`: runs every loader over a data folder and lists
// every problem; or checks level files of their own against the rules of --data.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "game/game_setup.h"
#include "platform/errors.h"

namespace cf::app {

namespace {

// Checks a data folder or a set of level files and turns the findings into printed lines and an
// exit code. AddCheckCommand binds the paths and returns a callback; once run, it has RunCheck
// choose between folder and level files, and Report print the result. Errors alone decide the exit
// code: warnings are listed but still end in kExitOk.
int Report(DataReport report, const std::string& what) {
    // A loader's error may list several problems, one a line: each gets a line of its own.
    auto split = [](const std::vector<std::string>& messages) {
        std::vector<std::string> lines;
        for (const std::string& message : messages)
            for (std::string& line : Lines(message))
                lines.push_back(std::move(line));
        return lines;
    };
    // Split before counting, so one message of three lines counts as 3 errors in the summary.
    report.errors = split(report.errors);
    report.warnings = split(report.warnings);
    for (const std::string& error : report.errors)
        std::printf("error: %s\n", error.c_str());
    for (const std::string& warning : report.warnings)
        std::printf("warning: %s\n", warning.c_str());
    // Flushed so the list comes before the stderr summary when both streams share one output.
    std::fflush(stdout);
    if (!report.ok()) {
        std::fprintf(stderr, "chipfall check: %zu error(s), %zu warning(s) in %s\n",
                     report.errors.size(), report.warnings.size(), what.c_str());
        return kExitBadInput;
    }
    std::printf("%s: ok, %zu warning(s)\n", what.c_str(), report.warnings.size());
    return kExitOk;
}

int RunCheck(const std::vector<std::string>& paths, const std::string& dataDir) {
    // With an error code, is_directory returns false instead of throwing, so a path that does not
    // exist is treated as a level file.
    std::error_code ec;
    if (paths.empty()) {
        RequireDataDir(dataDir);
        return Report(CheckGameData(dataDir), dataDir);
    }
    if (paths.size() == 1 && std::filesystem::is_directory(paths[0], ec)) {
        RequireDataDir(paths[0]);
        return Report(CheckGameData(paths[0]), paths[0]);
    }
    for (const std::string& path : paths)
        if (std::filesystem::is_directory(path, ec))
            throw GameError("check takes one data folder or level files, not both: " + path);
    RequireDataDir(dataDir);
    return Report(CheckLevelFiles(dataDir, paths),
                  paths.size() == 1 ? paths[0] : std::to_string(paths.size()) + " level files");
}

}  // namespace

Command AddCheckCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand(
        "check", "Validate all game data, or level files against it; exit 0, or 2 with messages");
    // Shared because parsing fills the vector after this function has returned; the callback's
    // copy keeps it alive. common is held by reference and must outlive the command.
    auto paths = std::make_shared<std::vector<std::string>>();
    sub->add_option("PATH", *paths,
                    "A data folder to check (default: --data), or level files to check against "
                    "the rules of --data");
    return {sub, [paths, &common] { return RunCheck(*paths, common.dataDir); }};
}

}  // namespace cf::app
