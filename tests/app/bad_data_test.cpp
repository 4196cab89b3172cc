// Bad data through the commands, as a careless level designer or an attacker would leave it:
// each case is one small change to a copy of the shipped data, and both `check` and `run` (or
// `shot`, for what only the window reads) must end with exit 2, a clear message naming the
// place, and within a time bound.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/command_output.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Past this a command counts as hung (`timeout` then ends it with 124).
constexpr int kSecondsPerCommand = 60;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Changes one value of a JSON file of the copy.
void Edit(const fs::path& p, const std::function<void(json&)>& change) {
    json j = json::parse(ReadAll(p));
    change(j);
    WriteAll(p, j.dump(2));
}

// Writes content.json with the red chip's template first and its Chip component, `chip`, on the
// first line, so that the place of what is wrong in it is known.
void PutRedChipFirst(const fs::path& d, const std::string& chip) {
    json j = json::parse(ReadAll(d / "content.json"));
    json& templates = j["templates"];
    json red = templates["SimpleChipRed"];
    templates.erase("SimpleChipRed");
    json others = red["components"];
    others.erase(0);  // the Chip
    red.erase("components");
    WriteAll(d / "content.json", "{\"templates\": {\"SimpleChipRed\": {\"components\": [" + chip +
                                     ", " + others.dump().substr(1) + ",\n" + red.dump().substr(1) +
                                     ",\n" + templates.dump().substr(1) + "}");
}

enum class Reader { Game, Window };  // who trips on it besides check: run, or the window (shot)

struct BadData {
    const char* name;
    std::function<void(const fs::path& data)> spoil;
    const char* message;  // a part of the message both commands give
    Reader reader = Reader::Game;
};

void PrintTo(const BadData& c, std::ostream* os) {
    *os << c.name;
}

const fs::path kLevel1 = "levels/001.json";

const BadData kCases[] = {
    {"NumberOutOfRange",
     [](const fs::path& d) {
         Edit(d / kLevel1, [](json& j) { j["moveCount"] = 0; });
         std::string t = ReadAll(d / kLevel1);  // a number no JSON library writes
         WriteAll(d / kLevel1, t.replace(t.find("\"moveCount\": 0"), 14, "\"moveCount\": 1e400"));
     },
     "the number 1e400 is out of range"},
    {"IntegerWiderThanItsType",
     [](const fs::path& d) {
         Edit(d / kLevel1, [](json& j) { j["levelID"] = 18446744073709551615ull; });
     },
     "levelID: 18446744073709551615 is out of range"},
    {"DuplicateKey",
     [](const fs::path& d) {
         std::string t = ReadAll(d / kLevel1);
         WriteAll(d / kLevel1, "{\"width\": 5," + t.substr(t.find('{') + 1));
     },
     "duplicate field 'width' (first at 1:11)"},
    {"ByteOrderMark",
     [](const fs::path& d) { WriteAll(d / kLevel1, "\xEF\xBB\xBF" + ReadAll(d / kLevel1)); },
     "001.json:1:1: parse error: the file starts with a byte-order mark"},
    {"NotUtf8",
     [](const fs::path& d) {
         std::string t = ReadAll(d / kLevel1);
         WriteAll(d / kLevel1, "{\"comment\": \"\xff\xfe\"," + t.substr(t.find('{') + 1));
     },
     "is not valid UTF-8 (byte 0xFF)"},
    {"EmptyLevel", [](const fs::path& d) { WriteAll(d / kLevel1, "{}"); },
     "001.json:1:1: missing fields: width, height, chipCount, target, limitation"},
    {"OneColour", [](const fs::path& d) { Edit(d / kLevel1, [](json& j) { j["chipCount"] = 1; }); },
     "chipCount: 1 is out of range (3..6)"},
    {"LevelIsADirectory",
     [](const fs::path& d) {
         fs::remove(d / kLevel1);
         fs::create_directory(d / kLevel1);
     },
     "001.json: is a directory"},
    {"LevelIsAFifo",
     [](const fs::path& d) {
         fs::remove(d / kLevel1);
         ::mkfifo((d / kLevel1).c_str(), 0600);
     },
     "001.json: is not a regular file"},
    {"LevelIsADanglingLink",
     [](const fs::path& d) {
         fs::remove(d / kLevel1);
         fs::create_symlink(d / "nowhere.json", d / kLevel1);
     },
     "001.json: cannot be read"},
    {"NoStore", [](const fs::path& d) { fs::remove(d / "store.json"); },
     "store.json: cannot be read"},
    {"PagesAreAFifo",
     [](const fs::path& d) {
         fs::remove(d / "ui.json");
         ::mkfifo((d / "ui.json").c_str(), 0600);
     },
     "ui.json: is not a regular file"},
    {"ChildrenNestedTooDeep",
     [](const fs::path& d) {
         std::string deep = "{\"name\": \"Deep\"}";
         for (int k = 0; k < 2000; ++k)
             deep = "{\"children\": [" + deep + "]}";
         std::string t = ReadAll(d / "content.json");
         const size_t at = t.find("\"templates\"");
         const size_t brace = t.find('{', at);
         WriteAll(d / "content.json",
                  t.substr(0, brace + 1) + "\"Deep\": " + deep + "," + t.substr(brace + 1));
     },
     "nest more than 100 deep"},
    {"HugeScale",
     [](const fs::path& d) {
         Edit(d / "content.json", [](json& j) {
             j["templates"].begin().value()["scale"] = json::array({1e39, 1});
         });
     },
     "is out of range"},
    {"MinCountBelowAMatch",
     [](const fs::path& d) {
         Edit(d / "rules.json", [](json& j) { j["combinations"][0]["minCount"] = -5; });
     },
     "\"minCount\" must be 3 to 23"},
    {"EditorIdWraps",
     [](const fs::path& d) {
         Edit(d / "rules.json", [](json& j) { j["powerups"][0]["levelEditorID"] = 4294967297; });
     },
     "4294967297 is out of range for an integer"},
    {"SoundWithoutClips",
     [](const fs::path& d) {
         Edit(d / "sounds.json", [](json& j) { j["sounds"][0]["clips"] = json::array(); });
     },
     "\"clips\" lists no sound file"},
    {"MapDuplicateKey",
     [](const fs::path& d) {
         std::string t = ReadAll(d / "map.json");
         WriteAll(d / "map.json", "{\"friction\": 1," + t.substr(t.find('{') + 1));
     },
     "duplicate field 'friction' (first at 1:14)"},
    {"FrameRateZero",
     [](const fs::path& d) {
         Edit(d / "settings.json", [](json& j) { j["rendering"]["framesPerSecond"] = 0; });
     },
     "framesPerSecond", Reader::Window},
    {"FontIsAFolder",
     [](const fs::path& d) {
         Edit(d / "settings.json", [&](json& j) { j["rendering"]["font"] = d.string(); });
     },
     "is not a font file", Reader::Window},
    // The pages, the sounds and the settings are placed to the line and column, as levels are.
    {"PagesStranger",
     [](const fs::path& d) {
         std::string t = ReadAll(d / "ui.json");
         WriteAll(d / "ui.json", "{\"stranger\": 1," + t.substr(t.find('{') + 1));
     },
     "ui.json:1:14: unknown field 'stranger'"},
    {"SoundsDuplicateKey",
     [](const fs::path& d) {
         std::string t = ReadAll(d / "sounds.json");
         WriteAll(d / "sounds.json", "{\"musicVolume\": 0.5," + t.substr(t.find('{') + 1));
     },
     "sounds.json:3:2: duplicate field 'musicVolume' (first at 1:17)"},
    // So are the templates, each problem of a component at its value.
    {"TemplateStranger",
     [](const fs::path& d) {
         PutRedChipFirst(d, R"({"type": "Chip", "id": 0, "powerId": 0, "colur": 1})");
     },
     "content.json:1:98: template 'SimpleChipRed': component 'Chip': unknown field 'colur'"},
    {"TemplateWrongType",
     [](const fs::path& d) {
         PutRedChipFirst(d, R"({"type": "Chip", "id": "red", "powerId": 0})");
     },
     "content.json:1:72: template 'SimpleChipRed': component 'Chip': field 'id': expected an "
     "integer"},
    {"TemplateIntegerOutOfRange",
     [](const fs::path& d) {
         PutRedChipFirst(d, R"({"type": "Chip", "id": 0, "powerId": 4294967297})");
     },
     "content.json:1:86: template 'SimpleChipRed': component 'Chip': field 'powerId': 4294967297 "
     "is out of range for an integer"},
    {"ChannelAppIdPlaced",
     [](const fs::path& d) {
         Edit(d / "settings.json", [](json& j) { j["channel"]["AppId"] = 7; });
     },
     "channel: field 'AppId': expected an application number of 5 digits"},
};

class BadDataTest : public ::testing::TestWithParam<BadData> {
  protected:
    BadDataTest()
        : dir(fs::temp_directory_path() /
              ("chipfall-bad-data-" + std::to_string(::getpid()) + "-" + GetParam().name)) {
        fs::remove_all(dir);
        fs::copy(CHIPFALL_SOURCE_DATA_DIR, dir, fs::copy_options::recursive);
    }
    ~BadDataTest() override { fs::remove_all(dir); }

    // The command's exit code and everything it printed, both streams.
    cf::test::CommandOutput Chipfall(const std::string& args) const {
        return cf::test::Capture("timeout " + std::to_string(kSecondsPerCommand) + " '" +
                                 CHIPFALL_BINARY + "' --save-dir '" + (dir / "save").string() +
                                 "' " + args + " 2>&1 </dev/null");
    }

    static void ExpectRefused(const cf::test::CommandOutput& o, const std::string& what) {
        EXPECT_EQ(o.exitCode, 2) << what << " gave:\n" << o.out;
        EXPECT_NE(o.out.find(GetParam().message), std::string::npos) << what << " gave:\n" << o.out;
        EXPECT_EQ(o.out.find("internal error"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("json.exception"), std::string::npos) << o.out;
    }

    fs::path dir;
};

TEST_P(BadDataTest, CheckAndTheGameBothRefuseIt) {
    const std::string data = "'" + dir.string() + "'";
    const BadData& c = GetParam();
    c.spoil(dir);
    const auto check = Chipfall("check " + data);
    ExpectRefused(check, "check");
    // Every problem on a line of its own, each naming its file.
    std::istringstream lines(check.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("error: ", 0) == 0) {
            EXPECT_NE(line.find(".json"), std::string::npos) << "names no file: " << line;
        }
    }
    if (c.reader == Reader::Game) {
        const auto run = Chipfall("--data " + data + " run 1");
        ExpectRefused(run, "run");
        // A line for each problem: what is wrong, and where.
        std::istringstream runLines(run.out);
        for (std::string line; std::getline(runLines, line);) {
            EXPECT_EQ(line.rfind("chipfall run: ", 0), 0u) << line;
            EXPECT_NE(line.find(".json"), std::string::npos) << "names no file: " << line;
        }
    } else {
#ifdef CHIPFALL_HAVE_SDL
        ExpectRefused(
            Chipfall("--data " + data + " shot '" + (dir / "out.png").string() + "' --level 1"),
            "shot");
#endif
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDataTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
