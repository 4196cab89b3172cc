#pragma once
// Runs a shell command line and keeps what it printed on stdout, for tests of the game's
// commands as a script calls them.

#include <string>

namespace cf::test {

struct CommandOutput {
    int exitCode = -1;  // -1 when it could not run or did not exit by itself
    std::string out;
};

CommandOutput Capture(const std::string& commandLine);

}  // namespace cf::test
