/*
 * Runs a shell command and collects its standard output and exit code.
 */
#include "support/command_output.h"

#include <sys/wait.h>

#include <cstdio>

namespace cf::test {

CommandOutput Capture(const std::string& commandLine) {
    CommandOutput o;
    FILE* p = popen(commandLine.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        o.out.append(buf, n);
    const int status = pclose(p);
    // A command ended by a signal has no exit code and gives -1.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

}  // namespace cf::test
