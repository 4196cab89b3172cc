#include "board/level_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/level_playability.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/errors.h"

namespace cf {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Where the values of a level object start in its text: the value of each top-level key and
// each element of a top-level array. nlohmann keeps no positions, so this scanner walks the
// (already validated) text once.
class JsonPlaces {
  public:
    explicit JsonPlaces(const std::string& text) : t_(text) {}

    // Records the places; only for text that parsed as JSON.
    void Scan() {
        i_ = 0;
        Skip();
        if (i_ >= t_.size() || t_[i_] != '{') return;
        ++i_;
        for (;;) {
            Skip();
            if (i_ >= t_.size() || t_[i_] == '}') return;
            if (t_[i_] == ',') {
                ++i_;
                continue;
            }
            size_t keyStart = i_;
            SkipString();
            std::string key;
            try {
                key = json::parse(t_.substr(keyStart, i_ - keyStart)).get<std::string>();
            } catch (const json::exception&) {
                return;
            }
            Skip();
            if (i_ < t_.size() && t_[i_] == ':') ++i_;
            Skip();
            value_[key] = i_;
            if (i_ < t_.size() && t_[i_] == '[') {
                ++i_;
                auto& list = elements_[key];
                for (;;) {
                    Skip();
                    if (i_ >= t_.size() || t_[i_] == ']') {
                        ++i_;
                        break;
                    }
                    if (t_[i_] == ',') {
                        ++i_;
                        continue;
                    }
                    list.push_back(i_);
                    size_t before = i_;
                    SkipValue();
                    if (i_ == before) return;
                }
            } else {
                SkipValue();
            }
        }
    }

    // Offset of a key's value, or of the object's start when unknown.
    size_t Value(const std::string& key) const {
        auto it = value_.find(key);
        return it == value_.end() ? 0 : it->second;
    }
    size_t Element(const std::string& key, size_t index) const {
        auto it = elements_.find(key);
        if (it == elements_.end() || index >= it->second.size()) return Value(key);
        return it->second[index];
    }
    std::string Place(size_t offset) const {
        size_t line = 1, col = 1;
        for (size_t k = 0; k < offset && k < t_.size(); ++k) {
            if (t_[k] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return std::to_string(line) + ":" + std::to_string(col);
    }
    // True when the string token starting at `offset` holds no escapes, so that a character
    // index inside its value is also an offset inside the text.
    bool PlainString(size_t offset) const {
        for (size_t k = offset + 1; k < t_.size() && t_[k] != '"'; ++k)
            if (t_[k] == '\\') return false;
        return true;
    }

  private:
    void Skip() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_])))
            ++i_;
    }
    void SkipString() {
        ++i_;  // opening quote
        while (i_ < t_.size() && t_[i_] != '"') {
            if (t_[i_] == '\\') ++i_;
            ++i_;
        }
        ++i_;
    }
    void SkipValue() {
        Skip();
        if (i_ >= t_.size()) return;
        char c = t_[i_];
        if (c == '"') {
            SkipString();
        } else if (c == '{' || c == '[') {
            int depth = 0;
            while (i_ < t_.size()) {
                char d = t_[i_];
                if (d == '"') {
                    SkipString();
                    continue;
                }
                if (d == '{' || d == '[') ++depth;
                if (d == '}' || d == ']') {
                    --depth;
                    if (depth == 0) {
                        ++i_;
                        return;
                    }
                }
                ++i_;
            }
        } else {
            while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '}' && t_[i_] != ']' &&
                   !std::isspace(static_cast<unsigned char>(t_[i_])))
                ++i_;
        }
    }

    const std::string& t_;
    size_t i_ = 0;
    std::map<std::string, size_t> value_;
    std::map<std::string, std::vector<size_t>> elements_;
};

// The allowed tokens of one per-cell layer.
struct LayerRule {
    const char* name;
    bool boolean;
    int min, max;            // integer layers: allowed range...
    const char* expected;    // ...as said in messages
    bool chipCodes = false;  // -1, 0..6, 9 only
};

const LayerRule kLayers[] = {
    {"slot", true, 0, 1, "1 or 0"},
    {"gravity", false, 0, 3, "0 (down), 1 (left), 2 (up) or 3 (right)"},
    {"generator", true, 0, 1, "1 or 0"},
    {"teleport", false, 0, LevelProfile::cellCount, "0 or a cell number 1..144"},
    {"sugarDrop", true, 0, 1, "1 or 0"},
    {"chip", false, -1, 9, "-1 (none), 0 (random), 1..6 (a level colour) or 9 (stone)", true},
    {"jelly", false, 0, 2, "0, 1 or 2 (layers)"},
    {"block", false, 0, 5, "0, 1..3 (block layers), 4 (weed) or 5 (branch)"},
    {"powerup", false, 0, 99, "0 or a powerup's level-editor number"},
    {"wallV", true, 0, 1, "1 or 0"},
    {"wallH", true, 0, 1, "1 or 0"},
};

const char* kScalars[] = {"levelID",
                          "level",
                          "width",
                          "height",
                          "chipCount",
                          "targetColorCount",
                          "targetSugarDropsCount",
                          "firstStarScore",
                          "secondStarScore",
                          "thirdStarScore",
                          "buttonPortion",
                          "target",
                          "limitation",
                          "moveCount",
                          "duration",
                          "countOfEachTargetCount",
                          "comment"};

class LevelReader {
  public:
    LevelReader(const std::string& text, std::string source)
        : text_(text), source_(std::move(source)), places_(text) {}

    std::shared_ptr<LevelProfile> Read() {
        try {
            j_ = json::parse(text_);
        } catch (const json::parse_error& e) {
            std::string msg = e.what();
            auto at = msg.find("parse error");
            if (at != std::string::npos) msg = msg.substr(at);
            throw DataError(source_ + ":" + places_.Place(e.byte > 0 ? e.byte - 1 : 0) + ": " +
                            msg);
        }
        places_.Scan();
        if (!j_.is_object()) Fail(0, "a level file holds one JSON object");
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool known = std::any_of(std::begin(kScalars), std::end(kScalars),
                                     [&](const char* k) { return it.key() == k; }) ||
                         std::any_of(std::begin(kLayers), std::end(kLayers),
                                     [&](const LayerRule& r) { return it.key() == r.name; });
            if (!known) Fail(places_.Value(it.key()), "unknown field '" + it.key() + "'");
        }

        auto p = std::make_shared<LevelProfile>();
        p->source = source_;
        p->levelID = Int("levelID", p->levelID, INT32_MIN, INT32_MAX);
        p->level = Int("level", 0, 1, 100000);
        p->width = Int("width", p->width, 1, LevelProfile::maxSize);
        p->height = Int("height", p->height, 1, LevelProfile::maxSize);
        p->chipCount = Int("chipCount", p->chipCount, 1, 6);
        p->targetColorCount = Int("targetColorCount", p->targetColorCount, 0, INT32_MAX);
        p->targetSugarDropsCount = Int("targetSugarDropsCount", p->targetSugarDropsCount, 0, 1000);
        p->firstStarScore = Int("firstStarScore", p->firstStarScore, 0, INT32_MAX);
        p->secondStarScore = Int("secondStarScore", p->secondStarScore, 0, INT32_MAX);
        p->thirdStarScore = Int("thirdStarScore", p->thirdStarScore, 0, INT32_MAX);
        p->moveCount = Int("moveCount", p->moveCount, 0, 100000);
        p->duration = Int("duration", p->duration, 0, 1000000);
        if (j_.contains("buttonPortion")) {
            const json& v = j_["buttonPortion"];
            if (!v.is_number())
                Fail(places_.Value("buttonPortion"), "buttonPortion: expected a number");
            double d = v.get<double>();
            if (!(d >= 0 && d <= 1))
                Fail(places_.Value("buttonPortion"), "buttonPortion: expected a value in 0..1");
            p->buttonPortion = static_cast<float>(d);
        }
        if (j_.contains("target")) {
            std::string name = EnumName("target");
            if (!ParseFieldTarget(name, p->target))
                Fail(places_.Value("target"), "target: unknown goal '" + name +
                                                  "' (None, Jelly, Block, Color or SugarDrop)");
        }
        if (j_.contains("limitation")) {
            std::string name = EnumName("limitation");
            if (!ParseLimitation(name, p->limitation))
                Fail(places_.Value("limitation"),
                     "limitation: unknown limit '" + name + "' (Moves or Time)");
        }
        if (j_.contains("countOfEachTargetCount")) {
            const json& v = j_["countOfEachTargetCount"];
            if (!v.is_array() || v.size() != 6)
                Fail(places_.Value("countOfEachTargetCount"),
                     "countOfEachTargetCount: expected a list of six numbers");
            for (size_t i = 0; i < 6; ++i) {
                if (!v[i].is_number_integer() || v[i].get<long long>() < 0 ||
                    v[i].get<long long>() > INT32_MAX)
                    Fail(places_.Element("countOfEachTargetCount", i),
                         "countOfEachTargetCount: expected whole numbers of 0 or more");
                p->countOfEachTargetCount[i] = v[i].get<int32_t>();
            }
        }

        for (const LayerRule& rule : kLayers)
            ReadLayer(*p, rule);
        CheckTeleports(*p);
        return p;
    }

  private:
    [[noreturn]] void Fail(size_t offset, const std::string& what) const {
        throw DataError(source_ + ":" + places_.Place(offset) + ": " + what);
    }

    int Int(const char* key, int def, long long min, long long max) {
        if (!j_.contains(key)) return def;
        const json& v = j_[key];
        if (!v.is_number_integer())
            Fail(places_.Value(key), std::string(key) + ": expected a whole number");
        long long n = v.get<long long>();
        if (n < min || n > max)
            Fail(places_.Value(key), std::string(key) + ": " + std::to_string(n) +
                                         " is out of range (" + std::to_string(min) + ".." +
                                         std::to_string(max) + ")");
        return static_cast<int>(n);
    }

    std::string EnumName(const char* key) {
        const json& v = j_[key];
        if (!v.is_string()) Fail(places_.Value(key), std::string(key) + ": expected a name");
        return v.get<std::string>();
    }

    void ReadLayer(LevelProfile& p, const LayerRule& rule) {
        if (!j_.contains(rule.name)) return;
        const json& rows = j_[rule.name];
        std::string name = rule.name;
        if (!rows.is_array())
            Fail(places_.Value(name), name + ": expected a list of " + std::to_string(p.height) +
                                          " rows, top row first");
        if (static_cast<int>(rows.size()) != p.height)
            Fail(places_.Value(name), name + ": expected " + std::to_string(p.height) +
                                          " rows (the level's height), found " +
                                          std::to_string(rows.size()));
        for (int row = 0; row < p.height; ++row) {
            size_t rowAt = places_.Element(name, row);
            const json& r = rows[row];
            if (!r.is_string())
                Fail(rowAt, name + " row " + std::to_string(row + 1) +
                                ": expected a string of space-separated codes");
            const std::string s = r.get<std::string>();
            bool plain = places_.PlainString(rowAt);
            // Tokens with their place in the row's text.
            std::vector<std::pair<std::string, size_t>> tokens;
            for (size_t k = 0; k < s.size();) {
                if (s[k] == ' ' || s[k] == '\t') {
                    ++k;
                    continue;
                }
                size_t start = k;
                while (k < s.size() && s[k] != ' ' && s[k] != '\t')
                    ++k;
                tokens.emplace_back(s.substr(start, k - start), start);
            }
            if (static_cast<int>(tokens.size()) != p.width)
                Fail(rowAt, name + " row " + std::to_string(row + 1) + ": expected " +
                                std::to_string(p.width) + " codes (the level's width), found " +
                                std::to_string(tokens.size()));
            for (int x = 0; x < p.width; ++x) {
                const auto& [tok, at] = tokens[x];
                size_t offset = plain ? rowAt + 1 + at : rowAt;
                int value = 0;
                if (!ParseCode(tok, value) || value < rule.min || value > rule.max ||
                    (rule.chipCodes && (value == 7 || value == 8)))
                    Fail(offset,
                         name + ": unknown code '" + tok + "' (expected " + rule.expected + ")");
                Store(p, name, x, row, value);
                if (name == "teleport") teleportAt_[LevelProfile::Index(x, row)] = offset;
            }
        }
    }

    static bool ParseCode(const std::string& tok, int& out) {
        if (tok.empty() || tok.size() > 6) return false;
        size_t k = tok[0] == '-' ? 1 : 0;
        if (k == tok.size()) return false;
        for (size_t i = k; i < tok.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
        out = std::stoi(tok);
        return true;
    }

    static void Store(LevelProfile& p, const std::string& name, int x, int row, int v) {
        if (name == "slot")
            p.SetSlot(x, row, v != 0);
        else if (name == "gravity")
            p.SetGravity(x, row, v);
        else if (name == "generator")
            p.SetGenerator(x, row, v != 0);
        else if (name == "teleport")
            p.SetTeleport(x, row, v);
        else if (name == "sugarDrop")
            p.SetSugarDrop(x, row, v != 0);
        else if (name == "chip")
            p.SetChip(x, row, v);
        else if (name == "jelly")
            p.SetJelly(x, row, v);
        else if (name == "block")
            p.SetBlock(x, row, v);
        else if (name == "powerup")
            p.SetPowerup(x, row, v);
        else if (name == "wallV")
            p.SetWallV(x, row, v != 0);
        else if (name == "wallH")
            p.SetWallH(x, row, v != 0);
    }

    // A teleport must name a cell of this board.
    void CheckTeleports(const LevelProfile& p) const {
        for (int row = 0; row < p.height; ++row)
            for (int x = 0; x < p.width; ++x) {
                int n = p.GetTeleport(x, row);
                if (n < 1) continue;
                int trow = (n - 1) / LevelProfile::maxSize;
                int tx = n - 1 - LevelProfile::maxSize * trow;
                if (tx >= p.width || trow >= p.height) {
                    auto it = teleportAt_.find(LevelProfile::Index(x, row));
                    Fail(it == teleportAt_.end() ? 0 : it->second,
                         "teleport: code " + std::to_string(n) + " names the cell (x " +
                             std::to_string(tx) + ", row " + std::to_string(trow) +
                             "), which lies outside the " + std::to_string(p.width) + " x " +
                             std::to_string(p.height) + " board");
                }
            }
    }

    const std::string& text_;
    std::string source_;
    JsonPlaces places_;
    json j_;
    std::map<int, size_t> teleportAt_;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The number a file name such as "012.json" stands for, or -1 when its stem is not a number.
int NameNumber(const std::string& path) {
    std::string stem = fs::path(path).stem().string();
    if (stem.empty() || stem.size() > 6) return -1;
    for (char c : stem)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(stem);
}

// Reads the campaign file at `position` (0-based) and checks its number.
std::shared_ptr<LevelProfile> ReadCampaignLevel(const std::string& path, int position) {
    auto p = ReadLevelFile(path);
    int number = position + 1;
    if (p->level != 0 && p->level != number)
        throw DataError(path + ": \"level\" says " + std::to_string(p->level) +
                        ", but the file is level " + std::to_string(number) +
                        " by its place in file-name order");
    p->level = number;
    return p;
}

// Two files whose names stand for the same number ("7.json" and "007.json") would both claim
// one level.
void CheckNames(const std::vector<std::string>& files) {
    std::map<int, std::string> seen;
    for (const auto& f : files) {
        int n = NameNumber(f);
        if (n < 0) continue;
        auto [it, fresh] = seen.emplace(n, f);
        if (!fresh)
            throw DataError(f + ": duplicate level number " + std::to_string(n) + " (also " +
                            it->second + ")");
    }
}

}  // namespace

std::shared_ptr<LevelProfile> ParseLevelText(const std::string& text, const std::string& source) {
    return LevelReader(text, source).Read();
}

std::shared_ptr<LevelProfile> ReadLevelFile(const std::string& path) {
    return ParseLevelText(ReadText(path), path);
}

std::vector<std::string> LevelFiles(const std::string& levelsDir) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(levelsDir, ec)) return files;
    for (const auto& e : fs::directory_iterator(levelsDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    return files;
}

void LoadLevels(const std::string& levelsDir) {
    auto files = LevelFiles(levelsDir);
    CheckNames(files);
    std::vector<std::shared_ptr<LevelProfile>> read;
    for (size_t i = 0; i < files.size(); ++i)
        read.push_back(ReadCampaignLevel(files[i], static_cast<int>(i)));
    // Registered only once every file has been read, so that a bad file leaves no half-filled
    // registry behind.
    for (auto& p : read)
        Level::Register(std::move(p));
}

void CheckLevels(const std::string& levelsDir, DataReport& report) {
    auto files = LevelFiles(levelsDir);
    bool names = true;
    try {
        CheckNames(files);
    } catch (const DataError& e) {
        report.errors.push_back(e.what());
        names = false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            auto level = ReadCampaignLevel(files[i], static_cast<int>(i));
            for (const std::string& problem : PlayabilityProblems(*level))
                report.warnings.push_back(files[i] + ": level " + std::to_string(i + 1) +
                                          " cannot be won as it stands: " + problem);
            // Registered, so that later checks (powerup codes against the rules) see it.
            if (names && !Level::Get(level->level)) Level::Register(std::move(level));
        } catch (const DataError& e) {
            report.errors.push_back(e.what());
            continue;
        }
        int n = NameNumber(files[i]);
        if (n >= 0 && n != static_cast<int>(i) + 1)
            report.warnings.push_back(files[i] + ": named " + std::to_string(n) +
                                      " but plays as level " + std::to_string(i + 1) +
                                      " (levels are numbered by file-name order)");
    }
}

}  // namespace cf
