// Runs the built chipfall binary the way a person or a script would, and checks what it prints
// and how it exits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Starts the chipfall binary directly, with no shell between, and checks exit code, standard
// output and standard error separately. Chipfall does the work: it copies this process's
// environment minus some variables, spawns the child with a pipe on each stream, drains both pipes
// and then collects the exit status. The tests only pass argument lists and read the Outcome. Most
// of them look at bad input, where the rule is exit code 2 and messages that name the culprit. The
// declaration is needed because POSIX leaves it to the program to declare environ.
extern char** environ;

namespace {

struct Outcome {
    // Stays -1 when the child could not be started, which matches none of the exit codes the tests
    // expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Counts line ends, so a last line without one is not counted: "a\nb" gives 1. An expected count
// of 1 thus also demands that the message ends its line.
size_t CountLines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Runs chipfall with `args`, without the variables in `unset`, capturing both streams.
Outcome Chipfall(const std::vector<std::string>& args, const std::vector<std::string>& unset = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Compares the whole name before the '=', so unsetting DISPLAY leaves WAYLAND_DISPLAY
        // alone.
        const auto name = entry.substr(0, entry.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end()) env.push_back(entry);
    }
    // The pointers lead into the strings of `env`, so they are taken only once that vector is
    // complete: a later push_back could move the strings and leave the pointers dangling. The same
    // holds for argStore and argv below. Both arrays must end in a null pointer, which is how
    // posix_spawn finds their end.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStore = {CHIPFALL_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    // With O_CLOEXEC the four original descriptors vanish when the child starts its program. The
    // copies that dup2 places on the standard streams do not carry the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH. It returns the error number
    // itself, so 0 means success.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write ends. While it held one, read would never report the
    // end of the stream and the loop below would wait for ever.
    close(outPipe[1]);
    close(errPipe[1]);

    Outcome outcome;
    // No child exists here, so there is nothing to wait for; only the two read ends are left to
    // close.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        close(outPipe[0]);
        close(errPipe[0]);
        return outcome;
    }
    // Read both pipes together so that neither fills up and stalls the child.
    std::array<pollfd, 2> fds = {pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0}};
    // Same order as `fds`: index i names both a pipe and the string its bytes go to.
    std::array<std::string*, 2> sinks = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0 && poll(fds.data(), fds.size(), -1) > 0) {
        for (size_t i = 0; i < fds.size(); ++i) {
            // poll skips entries with a negative descriptor, which is how a finished pipe drops
            // out. POLLHUP has to be accepted too: once the child has closed an empty pipe it can
            // be the only flag set, and ignoring it would keep the loop spinning without ever
            // reading the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                // The buffer has no terminating zero, so the length goes along with it.
                sinks[i]->append(buffer, n);
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    // Waits only after both pipes are drained. A child blocked on a full pipe never exits, so
    // waiting first could hang both processes.
    waitpid(pid, &status, 0);
    // A child killed by a signal gets 128 plus the signal's number, as shells report it. A
    // segmentation fault, signal 11, gives 139 and so cannot pass for the expected 0 or 2.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

TEST(Cli, VersionAndHelpExitZero) {
    const Outcome version = Chipfall({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "chipfall " CHIPFALL_VERSION "\n");

    const Outcome help = Chipfall({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"run", "sim", "check", "shot", "profile", "--data", "--seed"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;

    const Outcome subHelp = Chipfall({"run", "--help"});
    EXPECT_EQ(subHelp.exitCode, 0);
    EXPECT_NE(subHelp.out.find("--swap"), std::string::npos);
}

// Errors point to `chipfall COMMAND --help`: each lists the common options too.
TEST(Cli, EveryCommandsHelpListsTheCommonOptions) {
    for (const char* command : {"run", "sim", "check", "shot", "profile", "play"}) {
        SCOPED_TRACE(command);
        const Outcome help = Chipfall({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        for (const char* option : {"--seed", "--data", "--save-dir"})
            EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

// Plain `chipfall` is `chipfall play`, with play's options as well.
TEST(Cli, PlayOptionsWorkWithoutTheWordPlay) {
    // Without these variables the outcome is the same on a desktop and on a build machine.
    // SDL_VIDEODRIVER goes too, as it can select a driver that needs no display. Reaching "no
    // display found" shows that the options themselves were accepted, because a bad option would
    // be named instead.
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (const auto& args : {std::vector<std::string>{"--silent"},
                             std::vector<std::string>{"--seed", "3", "--size", "300x500"}}) {
        const Outcome o = Chipfall(args, noDisplay);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_NE(o.err.find("no display found"), std::string::npos) << o.err;
    }
}

// Every bad command line ends with exit code 2 and exactly one line on stderr that names what
// was wrong.
TEST(Cli, BadArgumentsGiveOneLineAndExitTwo) {
    // `mentions` is a part of the error line: the offending option or value, or words of the
    // explanation.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {{"--no-such-option"}, "--no-such-option"},
        {{"frobnicate"}, "frobnicate"},
        {{"run"}, "LEVEL"},
        {{"run", "1", "--swap", "1,2,sideways"}, "1,2,sideways"},
        {{"run", "1", "--swap", "-1,2,up"}, "--swap"},
        {{"run", "1", "--swap", "1,2"}, "--swap"},
        {{"run", "1", "--bot", "clever"}, "--bot"},
        {{"run", "1", "--moves", "3"}, "--bot"},
        {{"run", "1", "--until", "never"}, "--until"},
        {{"run", "1", "--max-seconds", "abc"}, "'abc' is not a number"},
        {{"run", "1", "--max-seconds", "0"}, "from 0.001 to 1000000000, got 0"},
        {{"run", "1", "--bot", "greedy", "--moves", "2.5"}, "expected a whole number"},
        {{"run", "1", "--swap", "9,9,up"}, "9,9 is outside the 7 x 7 board"},
        {{"run", "99999"}, "no level 99999 in the campaign (levels 1 to"},
        {{"sim", "--plays", "0"}, "--plays"},
        {{"sim", "999"}, "no level 999"},
        {{"sim", "no-such-level.json"}, "no-such-level.json"},
        {{"shot", "out.png", "--size", "10x"}, "--size"},
        {{"shot", "out.png", "--size", "99999x10"}, "--size"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"check", ".", "b"}, "not both"},
    };
    // The cases fail at different depths. "sideways" is wrong in itself, while 9,9 is wrong only
    // against the 7 x 7 board of level 1, so that level has to be loaded first. Both must look
    // alike from outside.
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const Outcome o = Chipfall(c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(CountLines(o.err), 1u) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
}

// A level file with several problems: each is a line of its own, named after the command, and
// check's summary stands on a line after them.
TEST(Cli, EveryProblemOfAFileGetsALineOfItsOwn) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("cli_problems_" + std::to_string(getpid()) + ".json");
    {
        // The block closes the stream, and so flushes it, before chipfall opens the file.
        std::ofstream out(file);
        out << R"({"width": "x", "height": 99, "foo": 1})";
    }
    const Outcome run = Chipfall({"run", file.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(CountLines(run.err), 4u) << run.err;
    size_t lines = 0;
    // Steps from line start to line start: `at` moves to one past each line end and the loop stops
    // when that is the end of the text. For "a\nb\n" it takes the values 0 and 2, then stops at 4.
    // The 14 is the length of "chipfall run: ".
    for (size_t at = 0; at < run.err.size(); at = run.err.find('\n', at) + 1, ++lines)
        EXPECT_EQ(run.err.compare(at, 14, "chipfall run: "), 0) << run.err.substr(at);
    EXPECT_EQ(lines, 4u);
    const Outcome check = Chipfall({"check", file.string()});
    EXPECT_EQ(check.exitCode, 2);
    // Unlike run, check puts the problems on standard output and leaves only its summary on
    // standard error, so a script can separate the two.
    EXPECT_EQ(CountLines(check.out), 4u) << check.out;
    EXPECT_EQ(check.out.back(), '\n');
    EXPECT_EQ(check.err, "chipfall check: 4 error(s), 0 warning(s) in " + file.string() + "\n");
    std::filesystem::remove(file);
}

TEST(Cli, PlainChipfallWithoutDisplayPointsToHeadlessCommands) {
    // An empty argument list leaves just the program's name. The single error line must offer
    // commands that work without a window.
    const Outcome o = Chipfall({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(CountLines(o.err), 1u) << o.err;
    for (const char* word : {"shot", "run", "sim"})
        EXPECT_NE(o.err.find(word), std::string::npos) << o.err;
}

TEST(Cli, CheckOnMissingFolderNamesIt) {
    const std::string missing = testing::TempDir() + "chipfall-no-such-data";
    const std::string file = CHIPFALL_BINARY;  // exists, but is no folder
    // The folder can be given after check or through --data. Both ways must give the same kind of
    // error, and so must a path that exists but is a plain file.
    for (const auto& args : {std::vector<std::string>{"check", missing},
                             std::vector<std::string>{"--data", missing, "check"},
                             std::vector<std::string>{"check", file}}) {
        SCOPED_TRACE(args.back());
        const Outcome o = Chipfall(args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(CountLines(o.err), 1u) << o.err;
        EXPECT_NE(o.err.find(args[1] == "check" ? args[2] : args[1]), std::string::npos) << o.err;
    }
}

TEST(Cli, CheckAcceptsTheGameData) {
    if (!std::filesystem::is_directory(CHIPFALL_SOURCE_DATA_DIR))
        GTEST_SKIP() << "no data folder in the source tree yet";
    const Outcome o = Chipfall({"check", CHIPFALL_SOURCE_DATA_DIR});
    EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
    // Looks for "error:" alone, so the text of a warning does not match here.
    EXPECT_EQ(o.out.find("error:"), std::string::npos) << o.out;
}

}  // namespace
