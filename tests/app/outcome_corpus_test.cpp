// Fixed plays whose `chipfall run` summaries must not move: the SHA-256 of each is kept in
// tests/data/corpus/outcomes.tsv. Speed work and looks leave every one as it is; a change to the
// rules that moves one refreshes the file (scripts/refresh_corpus.sh) in a commit of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace {

struct Outcome {
    std::string name;
    std::string sha256;
    std::string args;  // with {tests} for the test data folder
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.name;
}

std::vector<Outcome> ReadCorpus() {
    std::vector<Outcome> corpus;
    std::ifstream in(std::string(CHIPFALL_TEST_DATA_DIR) + "/corpus/outcomes.tsv");
    if (!in) return {{"corpus_unreadable", "", ""}};  // fails below instead of testing nothing
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const auto a = line.find('\t');
        const auto b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos)
            corpus.push_back({"malformed_line_" + std::to_string(number), "", ""});
        else
            corpus.push_back(
                {line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return corpus;
}

std::string WithTestsFolder(std::string args) {
    const std::string mark = "{tests}";
    for (auto at = args.find(mark); at != std::string::npos; at = args.find(mark))
        args.replace(at, mark.size(), CHIPFALL_TEST_DATA_DIR);
    return args;
}

class OutcomeCorpus : public ::testing::TestWithParam<Outcome> {};

TEST_P(OutcomeCorpus, TheRunSummaryIsByteForByteTheSame) {
    const Outcome& o = GetParam();
    ASSERT_FALSE(o.args.empty()) << o.name << " in tests/data/corpus/outcomes.tsv";
    const auto summary = std::filesystem::temp_directory_path() /
                         ("chipfall-corpus-" + std::to_string(::getpid()) + "-" + o.name);
    const std::string q = "'";
    const auto result =
        cf::test::Capture(q + CHIPFALL_BINARY + "' --data '" + CHIPFALL_SOURCE_DATA_DIR + "' run " +
                          WithTestsFolder(o.args) + " 2>/dev/null >'" + summary.string() +
                          "' && sha256sum <'" + summary.string() + "' | cut -d' ' -f1");
    std::ifstream printed(summary);
    const std::string text((std::istreambuf_iterator<char>(printed)), {});
    std::filesystem::remove(summary);
    ASSERT_EQ(result.exitCode, 0) << "run " << o.args;
    EXPECT_EQ(result.out, o.sha256 + "\n")
        << "run " << o.args << " printed\n"
        << text
        << "If a change to the rules meant this, refresh the corpus with "
           "scripts/refresh_corpus.sh in a commit of its own that says why.";
}

INSTANTIATE_TEST_SUITE_P(Plays, OutcomeCorpus, ::testing::ValuesIn(ReadCorpus()),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                             return info.param.name;
                         });

}  // namespace
