/*
 * Writes the plays to a file in the report folder and runs a Python script on it to draw the
 * report. DrawReport waits for the script to end and turns a failure at any of its steps into a
 * GameError.
 */
#include "app/sim_report.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/play_records.h"
#include "platform/errors.h"

extern char** environ;

namespace cf::app {

namespace {

std::string FromEnv(const char* name, const std::string& fallback) {
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Runs the program with these arguments, no shell between, and returns its exit status.
int RunProgram(const std::vector<std::string>& args) {
    // The pointers lead into the strings of `args`, which must stay unchanged until the program is
    // started. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes a path and does not search PATH, so $CHIPFALL_PYTHON must be a path and
    // not a bare "python3".
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw GameError("cannot start " + args[0] + " to draw the report");
    int status = 0;
    // A signal can interrupt the wait while the program still runs, so only other errors end it.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw GameError("lost " + args[0] + " while it drew the report");
    // A program ended by a signal gives 128 plus its number, as a shell does: 137 for signal 9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

void DrawReport(const std::string& dir, const std::vector<PlayResult>& plays, int campaign) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) throw GameError("cannot make the report folder " + dir + ": " + error.message());
    const std::string records = (fs::path(dir) / "plays.jsonl").string();
    {
        // The block closes the stream, and so flushes it, before the script opens the same file.
        std::ofstream out(records, std::ios::out | std::ios::trunc);
        if (!out) throw GameError("cannot write the plays to " + records);
        WritePlayRecords(out, plays, records);
    }
    const std::string tool =
        (fs::path(FromEnv("CHIPFALL_TOOLS", CHIPFALL_SOURCE_TOOLS_DIR)) / "sim_report.py").string();
    const std::string python = FromEnv("CHIPFALL_PYTHON", "/usr/bin/python3");
    const int status =
        RunProgram({python, tool, records, dir, "--campaign", std::to_string(campaign)});
    if (status != 0)
        throw GameError("the report was not drawn: " + tool + " exited with " +
                        std::to_string(status));
}

}  // namespace cf::app
