/*
 * Turns JSON level text into LevelProfile records and fills the campaign registry from a folder of
 * such files. LevelReader collects problems in the JsonDoc while it fills a record, and
 * ParseLevelText then throws if there were any, so one run can report several mistakes in a file.
 * Both folder functions sort the files by name, check the names for duplicate numbers, then read
 * each file with its place as its level number. LoadLevels stops at the first error and registers
 * at the end, while CheckLevels notes errors and warnings in a report and carries on.
 */
#include "board/level_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "board/level_playability.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/json_reader.h"

namespace cf {

namespace {

namespace fs = std::filesystem;

// The allowed tokens of one per-cell layer.
struct LayerRule {
    // Serves both as the JSON key and as the name by which Store picks the setter, so the two must
    // agree.
    const char* name;
    bool boolean;
    int min, max;            // integer layers: allowed range...
    const char* expected;    // ...as said in messages
    // Narrows -1..9 further: 7 and 8 pass the range test but are refused by ReadLayer when this is
    // set.
    bool chipCodes = false;  // -1, 0..6, 9 only
};

// A new layer needs a row here and a branch in Store. With the row alone its codes would be
// checked and then dropped, since Store ignores a name it does not know.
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

// Being listed here only keeps a key from being reported as unknown; Read takes each value by its
// own statement. "comment" is accepted this way although nothing is read from it.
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

// Fields every level gives: a level without its size or its limit is a mistake, not a 9 x 9
// board of moves.
const char* kRequired[] = {"width", "height", "chipCount", "target", "limitation"};

// Fills one record from one document. It keeps a reference to the JsonDoc, which must outlive it,
// and remembers where teleport codes stood so that a later check can point at them.
class LevelReader {
  public:
    explicit LevelReader(JsonDoc& doc) : doc_(doc), root_(doc.Root()) {}

    // Returns a record even when the document has problems: a bad value is reported and the field
    // keeps its default. The result is therefore usable only after the caller has asked the
    // document whether problems were found, as ParseLevelText does.
    std::shared_ptr<LevelProfile> Read() {
        auto p = std::make_shared<LevelProfile>();
        p->source = doc_.source();
        if (!doc_.parsed()) return p;
        if (!root_.IsObject()) {
            root_.Problem("a level file holds one JSON object");
            return p;
        }
        for (const auto& [key, value] : root_.Members()) {
            bool known = std::any_of(std::begin(kScalars), std::end(kScalars),
                                     [&](const char* k) { return key == k; }) ||
                         std::any_of(std::begin(kLayers), std::end(kLayers),
                                     [&](const LayerRule& r) { return key == r.name; });
            if (!known) value.Problem("unknown field " + Quoted(key));
        }
        // Gathered over two steps, because whether moveCount or duration is required is known only
        // once the limitation has been read. All absent fields then go into one message.
        std::vector<std::string> missing;
        for (const char* key : kRequired)
            if (!root_.Has(key)) missing.push_back(key);

        // Taken after the unknown-field reports, so a stray key does not stop the layers from
        // being read. A problem with levelID, level, width or height does.
        const size_t before = doc_.problems().size();
        p->levelID = Int("levelID", p->levelID, INT32_MIN, INT32_MAX);
        // The default 0 lies outside the accepted range 1..100000, so in an accepted file 0 can
        // only mean that the field was left out. ReadCampaignLevel relies on this.
        p->level = Int("level", 0, 1, 100000);
        p->width = Int("width", p->width, 1, LevelProfile::maxSize);
        p->height = Int("height", p->height, 1, LevelProfile::maxSize);
        // The rows are checked only against a size the file really gave. With width missing,
        // p->width would still hold a default, and counting codes against it would bury the real
        // mistake.
        const bool sized =
            doc_.problems().size() == before && root_.Has("width") && root_.Has("height");
        // With one or two colours a board matches wherever chips fall and never settles, so
        // such a level would never offer a move.
        p->chipCount = Int("chipCount", p->chipCount, 3, 6);
        p->targetColorCount = Int("targetColorCount", p->targetColorCount, 0, INT32_MAX);
        p->targetSugarDropsCount = Int("targetSugarDropsCount", p->targetSugarDropsCount, 0, 1000);
        p->firstStarScore = Int("firstStarScore", p->firstStarScore, 0, INT32_MAX);
        p->secondStarScore = Int("secondStarScore", p->secondStarScore, 0, INT32_MAX);
        p->thirdStarScore = Int("thirdStarScore", p->thirdStarScore, 0, INT32_MAX);
        p->moveCount = Int("moveCount", p->moveCount, 0, 100000);
        p->duration = Int("duration", p->duration, 0, 1000000);
        if (auto v = root_.Find("buttonPortion")) {
            const auto d = v->Number();
            if (!d)
                v->Problem("buttonPortion: expected a number");
            else if (!(*d >= 0 && *d <= 1))
                v->Problem("buttonPortion: expected a value in 0..1");
            else
                p->buttonPortion = static_cast<float>(*d);
        }
        if (auto v = root_.Find("target")) {
            const auto name = EnumName(*v, "target");
            // ParseFieldTarget writes its result only when it succeeds, so an unknown name leaves
            // the default goal in place.
            if (name && !ParseFieldTarget(*name, p->target))
                v->Problem("target: unknown goal '" + *name +
                           "' (None, Jelly, Block, Color or SugarDrop)");
        }
        if (auto v = root_.Find("limitation")) {
            const auto name = EnumName(*v, "limitation");
            if (name && !ParseLimitation(*name, p->limitation))
                v->Problem("limitation: unknown limit '" + *name + "' (Moves or Time)");
            else if (name) {
                // Only the amount that belongs to the chosen limit is required: a "Time" level
                // without duration is reported, while one without moveCount is not.
                const char* amount = p->limitation == Limitation::Time ? "duration" : "moveCount";
                if (!root_.Has(amount)) missing.push_back(amount);
            }
        }
        if (!missing.empty()) {
            std::string list;
            for (const std::string& key : missing)
                list += (list.empty() ? "" : ", ") + key;
            root_.Problem((missing.size() == 1 ? "missing field: " : "missing fields: ") + list +
                          " (every level gives width, height, chipCount, target, limitation, "
                          "and moveCount or duration for its limit)");
        }
        if (auto v = root_.Find("countOfEachTargetCount")) {
            // The size must be exactly six because the loop below uses the position in the list as
            // the index into the record's array. The length is settled before any element is read.
            if (!v->IsArray() || v->size() != 6) {
                v->Problem("countOfEachTargetCount: expected a list of six numbers");
            } else {
                const auto counts = v->Elements();
                for (size_t i = 0; i < counts.size(); ++i) {
                    if (!counts[i].InRange(0, INT32_MAX)) {
                        counts[i].Problem(
                            "countOfEachTargetCount: expected whole numbers of 0 or more");
                        // A bad entry is skipped alone, so the others are still checked and each
                        // bad one gets its own message.
                        continue;
                    }
                    p->countOfEachTargetCount[i] = static_cast<int32_t>(*counts[i].Integer());
                }
            }
        }

        // Rows are counted against the size: with a bad size every row would be reported too.
        if (sized) {
            for (const LayerRule& rule : kLayers)
                ReadLayer(*p, rule);
            // Has to follow the loop over the layers: it needs the teleport codes in the record
            // and the offsets that ReadLayer stored for them.
            CheckTeleports(*p);
        }
        return p;
    }

  private:
    // Reads an optional whole number. An absent key gives `def` silently; a wrong type or a value
    // outside min..max gives `def` and a report. The bounds passed in must fit an int, since the
    // accepted value is cast to one at the end.
    int Int(const char* key, int def, long long min, long long max) {
        auto v = root_.Find(key);
        if (!v) return def;
        if (!v->IsInteger()) {
            v->Problem(std::string(key) + ": expected a whole number");
            return def;
        }
        // Tested on the node before the value is converted, so a number too large for an int is
        // reported rather than cut down by the cast.
        if (!v->InRange(min, max)) {
            v->Problem(std::string(key) + ": " + v->raw().dump() + " is out of range (" +
                       std::to_string(min) + ".." + std::to_string(max) + ")");
            return def;
        }
        return static_cast<int>(*v->Integer());
    }

    static std::optional<std::string> EnumName(const JsonNode& v, const char* key) {
        auto name = v.String();
        if (!name) v.Problem(std::string(key) + ": expected a name");
        return name;
    }

    // The offset of the code at `at` inside the row string whose value starts at `rowAt`, when
    // the row holds no escapes (else the row's own place).
    size_t CodeOffset(size_t rowAt, size_t at) const {
        // `at` counts characters of the decoded string, while the result counts characters of the
        // file. The two run in step only without escapes, as an escape takes more room in the file
        // than in the value. With the opening quote at offset 40 and a code at 2, the result is 40
        // + 1 + 2 = 43.
        const std::string& t = doc_.text();
        if (rowAt == std::string::npos) return rowAt;
        for (size_t k = rowAt + 1; k < t.size() && t[k] != '"'; ++k)
            if (t[k] == '\\') return rowAt;
        return rowAt + 1 + at;
    }

    // Reports at an exact place in the text when one is known, else at the node the problem
    // belongs to.
    void Fail(size_t offset, const JsonNode& fallback, const std::string& what) {
        if (offset == std::string::npos)
            fallback.Problem(what);
        else
            doc_.ProblemAtOffset(offset, what);
    }

    // Checks one layer from the outside in: a list, the right number of rows, each row a string
    // with the right number of codes, then each code. A wrong row count gives up the whole layer,
    // a bad row only that row, and a bad code only that cell. An absent layer leaves the record's
    // defaults untouched.
    void ReadLayer(LevelProfile& p, const LayerRule& rule) {
        auto layer = root_.Find(rule.name);
        if (!layer) return;
        const std::string name = rule.name;
        if (!layer->IsArray()) {
            layer->Problem(name + ": expected a list of " + std::to_string(p.height) +
                           " rows, top row first");
            return;
        }
        if (static_cast<int>(layer->size()) != p.height) {
            layer->Problem(name + ": expected " + std::to_string(p.height) +
                           " rows (the level's height), found " + std::to_string(layer->size()));
            return;
        }
        const auto rows = layer->Elements();
        for (int row = 0; row < p.height; ++row) {
            const JsonNode& r = rows[row];
            const auto s = r.String();
            if (!s) {
                r.Problem(name + " row " + std::to_string(row + 1) +
                          ": expected a string of space-separated codes");
                continue;
            }
            // Tokens with their place in the row's text.
            std::vector<std::pair<std::string, size_t>> tokens;
            // Splits on runs of blanks and tabs, so columns may be padded: "1  0" gives "1" at 0
            // and "0" at 3. Width is compared with the number of tokens, not of characters.
            for (size_t k = 0; k < s->size();) {
                if ((*s)[k] == ' ' || (*s)[k] == '\t') {
                    ++k;
                    continue;
                }
                size_t start = k;
                while (k < s->size() && (*s)[k] != ' ' && (*s)[k] != '\t')
                    ++k;
                tokens.emplace_back(s->substr(start, k - start), start);
            }
            if (static_cast<int>(tokens.size()) != p.width) {
                r.Problem(name + " row " + std::to_string(row + 1) + ": expected " +
                          std::to_string(p.width) + " codes (the level's width), found " +
                          std::to_string(tokens.size()));
                continue;
            }
            const size_t rowAt = doc_.OffsetOf(r.raw());
            for (int x = 0; x < p.width; ++x) {
                const auto& [tok, at] = tokens[x];
                const size_t offset = CodeOffset(rowAt, at);
                int value = 0;
                // ParseCode must come first: `value` holds the code only after it succeeds. The
                // bounds and the 7 and 8 exception then apply to that number.
                if (!ParseCode(tok, value) || value < rule.min || value > rule.max ||
                    (rule.chipCodes && (value == 7 || value == 8))) {
                    Fail(offset, r,
                         name + ": unknown code '" + CleanToken(tok) + "' (expected " +
                             rule.expected + ")");
                    continue;
                }
                Store(p, name, x, row, value);
                // Kept because CheckTeleports works from the finished record, which holds the
                // numbers but not where they were written.
                if (name == "teleport") teleportAt_.emplace(LevelProfile::Index(x, row), offset);
            }
        }
    }

    // A code as a message shows it: no control characters from the file reach the terminal.
    static std::string CleanToken(const std::string& tok) {
        std::string out;
        // A token has no length limit in the file, so a message shows at most 16 of its
        // characters; one of 20 appears as its first 16 followed by "...".
        for (char c : tok.substr(0, 16))
            out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
        return tok.size() > 16 ? out + "..." : out;
    }

    static bool ParseCode(const std::string& tok, int& out) {
        // Six characters at most, sign included, keeps the value within -99999..999999, so
        // std::stoi below cannot overflow and throw.
        if (tok.empty() || tok.size() > 6) return false;
        size_t k = tok[0] == '-' ? 1 : 0;
        // A lone "-" has no digits and would make std::stoi throw. A leading "+" fails the digit
        // test, while leading zeros pass, so "007" reads as 7.
        if (k == tok.size()) return false;
        for (size_t i = k; i < tok.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
        out = std::stoi(tok);
        return true;
    }

    // Hands a checked code to the setter of its layer, turning on/off layers into bool. Range
    // checks have been made by ReadLayer, so a new caller must make them itself.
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
    void CheckTeleports(const LevelProfile& p) {
        for (int row = 0; row < p.height; ++row)
            for (int x = 0; x < p.width; ++x) {
                int n = p.GetTeleport(x, row);
                // Zero means no teleport; only codes from 1 up name a target cell.
                if (n < 1) continue;
                // Codes count cells from 1 along rows of the full 12-wide grid, whatever the
                // level's own width. Code 14 gives 13 / 12 = row 1 and 13 - 12 = x 1. On a 9 x 9
                // board code 12 gives row 0, x 11, which is within 1..144 yet off the board, hence
                // this second check.
                int trow = (n - 1) / LevelProfile::maxSize;
                int tx = n - 1 - LevelProfile::maxSize * trow;
                if (tx >= p.width || trow >= p.height) {
                    auto it = teleportAt_.find(LevelProfile::Index(x, row));
                    // Points at the code itself when its offset was recorded, else at the whole
                    // object.
                    Fail(it == teleportAt_.end() ? std::string::npos : it->second, root_,
                         "teleport: code " + std::to_string(n) + " names the cell (x " +
                             std::to_string(tx) + ", row " + std::to_string(trow) +
                             "), which lies outside the " + std::to_string(p.width) + " x " +
                             std::to_string(p.height) + " board");
                }
            }
    }

    JsonDoc& doc_;
    JsonNode root_;
    // From LevelProfile::Index of a teleport cell to the offset of its code in the text, or npos
    // when no offset is known.
    std::map<int, size_t> teleportAt_;
};

// The number a file name such as "012.json" stands for, or -1 when its stem is not a number.
int NameNumber(const std::string& path) {
    std::string stem = fs::path(path).stem().string();
    // The limit of six digits keeps std::stoi in range; a longer stem counts as no number, like
    // "intro".
    if (stem.empty() || stem.size() > 6) return -1;
    for (char c : stem)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(stem);
}

// Reads the campaign file at `position` (0-based) and checks its number.
std::shared_ptr<LevelProfile> ReadCampaignLevel(const std::string& path, int position) {
    auto p = ReadLevelFile(path);
    // The place in the sorted list decides the number. A "level" field is optional and serves as a
    // cross-check: the third file may say 3 or nothing, and anything else throws.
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
        // Names that are not numbers cannot clash here; they still take a place in the order.
        if (n < 0) continue;
        // emplace leaves an existing entry alone, so on a clash `it` points at the earlier file,
        // which the message names beside the later one.
        auto [it, fresh] = seen.emplace(n, f);
        if (!fresh)
            throw DataError(f + ": duplicate level number " + std::to_string(n) + " (also " +
                            it->second + ")");
    }
}

}  // namespace

std::shared_ptr<LevelProfile> ParseLevelText(const std::string& text, const std::string& source) {
    JsonDoc doc(text, source);
    auto level = LevelReader(doc).Read();
    // Must come before the return: this is what keeps a partly filled record from reaching the
    // caller.
    doc.ThrowIfProblems();
    return level;
}

std::shared_ptr<LevelProfile> ReadLevelFile(const std::string& path) {
    return ParseLevelText(ReadDataFile(path), path);
}

std::vector<std::string> LevelFiles(const std::string& levelsDir) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code form makes a missing or unreadable folder give an empty list instead of an
    // exception.
    if (!fs::is_directory(levelsDir, ec)) return files;
    // Every *.json entry counts, whatever it is: a folder or a dangling link skipped in silence
    // would renumber every level after it, so reading it says what is wrong instead.
    for (const auto& e : fs::directory_iterator(levelsDir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    // Compares names as text, not as numbers, and so decides the level numbers: "10.json" sorts
    // before "2.json", whereas "002.json" sorts before "010.json". Numbered files need zero
    // padding to play in numeric order.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    return files;
}

void LoadLevels(const std::string& levelsDir) {
    auto files = LevelFiles(levelsDir);
    // Done before any file is opened, so a clash of names is reported ahead of faults inside the
    // files.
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
    // With clashing names the numbering cannot be relied on, so the files are still read and
    // checked but none is registered.
    bool names = true;
    try {
        CheckNames(files);
    } catch (const DataError& e) {
        report.errors.push_back(e.what());
        names = false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        // The try sits inside the loop so that one unreadable file costs only its own checks and
        // the next files are still reported on.
        try {
            auto level = ReadCampaignLevel(files[i], static_cast<int>(i));
            for (const PlayabilityProblem& problem : PlayabilityProblems(*level))
                report.warnings.push_back(files[i] + ": level " + std::to_string(i + 1) + " " +
                                          problem.Sentence());
            // Registered, so that later checks (powerup codes against the rules) see it.
            if (names && !Level::Get(level->level)) Level::Register(std::move(level));
        } catch (const DataError& e) {
            report.errors.push_back(e.what());
            // A file that failed to read gets its error alone, without the naming warning below.
            continue;
        }
        // A gap in the names shifts what follows: with 001.json and 003.json, the second is named
        // 3 but plays as level 2. That is a warning, not an error, since the level still loads.
        int n = NameNumber(files[i]);
        if (n >= 0 && n != static_cast<int>(i) + 1)
            report.warnings.push_back(files[i] + ": named " + std::to_string(n) +
                                      " but plays as level " + std::to_string(i + 1) +
                                      " (levels are numbered by file-name order)");
    }
}

}  // namespace cf
