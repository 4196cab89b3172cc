/*
 * Checks the JSON reader from raw text up to typed fields, and the file reading beneath it. A
 * document does not throw while it is built: it gathers its problems as "name:line:column:
 * message" lines, and a caller then looks at the list or has it thrown as one DataError. Reading a
 * file, by contrast, throws at once. The tests therefore compare whole messages and places,
 * because the place is what leads a person to the mistake in a data file.
 */
#include "platform/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Each problem ends with a newline, the last one too, so a comparison with text that is merely
// joined by newlines must drop the final character.
std::string Problems(const JsonDoc& doc) {
    std::string all;
    for (const std::string& p : doc.problems())
        all += p + "\n";
    return all;
}

struct BadText {
    const char* name;
    std::string text;
    const char* problem;  // a part of the one problem listed
};

// Stable test names: the case's name, not its bytes.
void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.name;
}

class JsonReaderRefuses : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonReaderRefuses, WithThePlace) {
    const JsonDoc doc(GetParam().text, "t.json");
    // This must be an ASSERT: with an empty list, the indexing below would read past its end.
    ASSERT_EQ(doc.problems().size(), 1u) << Problems(doc);
    EXPECT_NE(doc.problems()[0].find(GetParam().problem), std::string::npos) << Problems(doc);
    // No raw byte of a broken file reaches a terminal.
    for (unsigned char c : doc.problems()[0])
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << Problems(doc);
}

// Lines and columns count from 1. A duplicate is placed at its second key but refers back to the
// value of the first: in {"a": 1 the key stands at column 2 and the value at column 7, hence
// "first at 1:7". A number out of range is placed at its first digit. The nesting case opens one
// bracket more than the limit, so it is the shallowest text that must fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderRefuses,
    ::testing::Values(
        BadText{"ByteOrderMark", "\xEF\xBB\xBF{}",
                "t.json:1:1: parse error: the file starts with a byte-order mark"},
        BadText{"DuplicateKey", "{\"a\": 1,\n \"a\": 2}",
                "t.json:2:2: duplicate field 'a' (first at 1:7)"},
        BadText{"HugeFloat", "{\"moveCount\": 1e400}",
                "t.json:1:15: the number 1e400 is out of range"},
        BadText{"HugeInteger", "[123456789012345678901234567890]", "t.json:1:2: the number 1234"},
        BadText{"InvalidUtf8", "{\"a\": \"x\xff\"}",
                "t.json:1:9: parse error: the text is not valid UTF-8 (byte 0xFF)"},
        BadText{"InvalidByteOutside", "{\"a\": \xc3\xa9}", "unexpected byte 0xC3"},
        BadText{"Overlong", "\"\xc0\xaf\"", "not valid UTF-8 (byte 0xC0)"},
        BadText{"LoneSurrogate", "\"\\udc00\"", "lone low surrogate"},
        BadText{"ControlInString", "\"a\nb\"", "a control character (byte 0x0A)"},
        BadText{"TrailingComma", "{\"a\": 1,}", "t.json:1:9: parse error: expected a field name"},
        BadText{"Unclosed", "{\"a\": [1, 2",
                "t.json:1:12: parse error: expected ',' or ']' after an element, found the end of "
                "the text"},
        BadText{"AfterTheValue", "{} x", "t.json:1:4: parse error: unexpected 'x' after the value"},
        BadText{"Empty", "", "t.json:1:1: parse error: the text ends"},
        BadText{
            "TooDeep",
            std::string(JsonDoc::kMaxNesting + 1, '[') + std::string(JsonDoc::kMaxNesting + 1, ']'),
            "nest more than 100 deep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, KnowsThePlaceOfEveryValue) {
    // Enough elements that the list's storage moves while it is read.
    std::string text = "{\n  \"list\": [";
    for (int k = 0; k < 40; ++k)
        text += (k ? ", " : "") + std::to_string(k);
    text += "],\n  \"deep\": {\"x\": [[1], {\"y\": \"\xe4\xb8\xad\", \"z\": true}]}\n}";
    JsonDoc doc(text, "t.json");
    ASSERT_TRUE(doc.ok()) << Problems(doc);
    const auto& root = doc.root();
    EXPECT_EQ(doc.Where(root), "t.json:1:1");
    EXPECT_EQ(doc.Where(root["list"]), "t.json:2:11");
    EXPECT_EQ(doc.Where(root["list"][0]), "t.json:2:12");
    // The key "list" opens at column 3 of its line, so the distance from that quote to the digits,
    // plus 3, is the column of the last element.
    EXPECT_EQ(doc.Where(root["list"][39]),
              "t.json:2:" + std::to_string(text.find("39") - text.find("\"list\"") + 3));
    EXPECT_EQ(doc.Where(root["deep"]["x"][1]["z"]),
              "t.json:3:39");                           // the 3 bytes of 中 are one column
    EXPECT_EQ(doc.Where(nlohmann::json(1)), "t.json");  // not of this document
}

TEST(JsonReader, CollectsEveryProblemAndThrowsThemAsOne) {
    JsonDoc doc(R"({"a": 1, "a": 2, "b": 1e999, "c": {"d": 1, "d": 2}})", "t.json");
    // The second a, the number 1e999 and the second d inside c are one problem each. None of them
    // breaks the syntax, so reading goes on to the end and parsed() stays true although the
    // document has problems.
    EXPECT_EQ(doc.problems().size(), 3u) << Problems(doc);
    EXPECT_TRUE(doc.parsed());
    try {
        doc.ThrowIfProblems();
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), Problems(doc).substr(0, Problems(doc).size() - 1));
    }
}

TEST(JsonReader, TypedFieldsCheckTheRangeOfTheirType) {
    // The numbers are picked to look valid if narrowed carelessly. 18446744073709551615 becomes -1
    // in a signed 64-bit integer, and 4294967297 is 2^32 + 1, which becomes 1 in 32 bits; both
    // results would pass their range check. So the range has to be checked on the number as
    // written.
    JsonDoc doc(R"({"id": 18446744073709551615, "editor": 4294967297, "big": 9223372036854775807,
                    "f": 1e39, "ok": 7, "s": 3, "b": "yes"})",
                "t.json");
    JsonNode root = doc.Root();
    EXPECT_FALSE(root.IntField("id", INT32_MIN, INT32_MAX));
    EXPECT_FALSE(root.IntField("editor", 0, INT32_MAX));
    EXPECT_EQ(root.IntField("big", INT64_MIN, INT64_MAX), INT64_MAX);
    EXPECT_FALSE(root.NumberField("f", -1e6, 1e6));
    EXPECT_EQ(root.IntField("ok", 0, 10), 7);
    // An absent field gives no value but is no problem either, which is why the count at the end
    // is five: id, editor, f, s and b.
    EXPECT_FALSE(root.IntField("missing", 0, 10));
    EXPECT_FALSE(root.StringField("s"));
    EXPECT_FALSE(root.BoolField("b"));
    const std::string all = Problems(doc);
    EXPECT_NE(all.find("t.json:1:8: field 'id': 18446744073709551615 is out of range "
                       "(-2147483648..2147483647)"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("field 'editor': 4294967297 is out of range"), std::string::npos) << all;
    EXPECT_NE(all.find("field 'f': 1e+39 is out of range"), std::string::npos) << all;
    EXPECT_NE(all.find("field 's': expected a text"), std::string::npos) << all;
    EXPECT_NE(all.find("field 'b': expected true or false"), std::string::npos) << all;
    EXPECT_EQ(doc.problems().size(), 5u) << all;
}

TEST(JsonReader, UnknownFieldsAreNamedWhereTheyStand) {
    JsonDoc doc("{\"name\": 1,\n \"colour\": 2, \"comment\": \"welcome\"}", "t.json");
    // Only "name" is passed as known, yet "comment" is not reported: the reader lets that field
    // through by itself. The place given is that of the value, column 12, not of the key at column
    // 2.
    EXPECT_FALSE(doc.Root().Known({"name"}));
    ASSERT_EQ(doc.problems().size(), 1u);
    EXPECT_EQ(doc.problems()[0], "t.json:2:12: unknown field 'colour'");
}

class DataFileTest : public ::testing::Test {
  protected:
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders. Clearing the folder first removes what a crashed run with the same id may have
    // left.
    DataFileTest()
        : dir(fs::temp_directory_path() /
              ("chipfall-datafile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~DataFileTest() override { fs::remove_all(dir); }
    // Returns an empty string when the read succeeds. A search for any message in it then finds
    // nothing, so a file that should have been refused fails the expectation.
    std::string ErrorOf(const fs::path& p, size_t cap = kMaxDataFileBytes) {
        try {
            ReadDataFile(p.string(), cap);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir;
};

TEST_F(DataFileTest, OnlyRegularFilesWithinTheCapAreRead) {
    std::ofstream(dir / "a.json") << "{\"a\": 1}";
    EXPECT_EQ(ReadDataFile((dir / "a.json").string()), "{\"a\": 1}");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.json");
    fs::create_symlink(dir / "nowhere", dir / "dangling.json");
    EXPECT_NE(ErrorOf(dir / "fifo.json").find("fifo.json: is not a regular file"),
              std::string::npos);  // and does not wait for a writer
    // A device that never reaches its end: reading it until the end would not stop, so it has to
    // be refused by its kind.
    EXPECT_NE(ErrorOf("/dev/zero").find("/dev/zero: is not a regular file"), std::string::npos);
    EXPECT_NE(ErrorOf(dir / "folder.json").find("folder.json: is a directory"), std::string::npos);
    EXPECT_NE(ErrorOf(dir / "dangling.json").find("dangling.json: cannot be read (No such file"),
              std::string::npos);
    // The file holds 8 bytes, twice the cap of 4 given here, while the first read of the same file
    // passes under the default cap.
    EXPECT_NE(ErrorOf(dir / "a.json", 4).find("a.json: is larger than"), std::string::npos);
}

}  // namespace
}  // namespace cf
