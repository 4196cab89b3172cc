#pragma once
// The one reader of the game's JSON files: data under data/, level files, saved preferences.
//
// A `JsonDoc` parses a text with a parser of our own (nlohmann keeps no places), so that it knows
// the line and column of every value. It refuses what is never meaningful in our files: a
// byte-order mark, a duplicate key, a number out of range for its type, a text that is not
// UTF-8, nesting deeper than `kMaxNesting`. It never throws while reading: every problem is
// collected as "file:line:column: what", and a loader turns them into one DataError at its
// boundary (`ThrowIfProblems`), or `chipfall check` lists them one by one.
//
// `JsonNode` is a value with its document: typed getters with range checks, the unknown-field
// check, and `Problem` to report something at the value's place.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cf {

// "line:column" of a byte offset in a text, both counted from 1.
std::string TextPlace(std::string_view text, size_t offset);

// Our largest data file is about 250 KiB; this leaves room for any authored file and stops a
// device or a huge file from eating memory.
inline constexpr size_t kMaxDataFileBytes = 16u << 20;

// Reads a regular file whole. Throws DataError naming the path for a missing or unreadable
// file, a directory ("is a directory"), a FIFO or device ("is not a regular file") and a file
// over `maxBytes`. Never blocks on a FIFO.
std::string ReadDataFile(const std::string& path, size_t maxBytes = kMaxDataFileBytes);

class JsonNode;

class JsonDoc {
  public:
    // Objects and arrays inside each other; far deeper than any file of ours, and shallow
    // enough that nothing that walks a tree runs out of stack.
    static constexpr int kMaxNesting = 100;
    // Past this many, a document's problems are summed up: a broken file of a million duplicate
    // keys should not make a million lines.
    static constexpr size_t kMaxProblems = 100;

    // Parses `text`; `source` names it in messages (usually the path).
    JsonDoc(std::string text, std::string source);
    // A value built in memory (tests, values already parsed): no places, messages name only
    // the source.
    static JsonDoc FromValue(nlohmann::json value, std::string source);
    // ReadDataFile, then parse.
    static JsonDoc ReadFile(const std::string& path);

    JsonDoc(JsonDoc&&) noexcept = default;
    JsonDoc& operator=(JsonDoc&&) noexcept = default;

    const std::string& source() const { return source_; }
    const nlohmann::json& root() const { return *root_; }
    JsonNode Root();
    // The text was well-formed JSON (problems of meaning may still be listed).
    bool parsed() const { return parsed_; }

    // "source:line:column" of a value of this document, or the source alone when unknown.
    std::string Where(const nlohmann::json& value) const;
    void Problem(const nlohmann::json& at, const std::string& what);
    void ProblemAtOffset(size_t offset, const std::string& what);
    // A problem with no place of its own ("source: what").
    void Problem(const std::string& what);
    // A message that names its place already (a DataError's from a nested reader).
    void AddProblemLine(std::string line);

    const std::vector<std::string>& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }
    // Moves every problem onto `out` (for `chipfall check`).
    void TakeProblems(std::vector<std::string>& out);
    // One DataError holding every problem, one a line; nothing when there is none.
    void ThrowIfProblems() const;

    // Byte offset of a value of this document, or npos.
    size_t OffsetOf(const nlohmann::json& value) const;
    // The value read as null because the parser reported it (a number out of range): a reader's
    // own "expected a number" about it would say the same thing twice.
    bool ReportedWhileParsing(const nlohmann::json& value) const;
    // The text as read (empty for a value built in memory).
    const std::string& text() const { return text_; }

  private:
    friend class JsonParser;
    JsonDoc() = default;
    // "line:column" of an offset, through `lineStarts_`: templates ask for places long after
    // parsing, many times over, so the text is not scanned from its start for each.
    std::string PlaceOf(size_t offset) const;
    std::string text_;
    std::vector<size_t> lineStarts_;  // byte offset of each line's first character
    std::string source_;
    std::unique_ptr<nlohmann::json> root_;  // on the heap: places are keyed by address
    std::unordered_map<const nlohmann::json*, size_t> offsets_;
    // Values already reported while parsing (a number out of range reads as null): a loader's
    // "expected a number" about them would say the same thing twice.
    std::unordered_set<size_t> reportedAt_;
    std::vector<std::string> problems_;
    bool parsed_ = true;
};

class JsonNode {
  public:
    JsonNode(JsonDoc& doc, const nlohmann::json& value) : doc_(&doc), j_(&value) {}

    const nlohmann::json& raw() const { return *j_; }
    JsonDoc& doc() const { return *doc_; }
    std::string Where() const { return doc_->Where(*j_); }
    // Reports `what` at this value's place.
    void Problem(const std::string& what) const { doc_->Problem(*j_, what); }

    bool IsObject() const { return j_->is_object(); }
    bool IsArray() const { return j_->is_array(); }
    bool IsString() const { return j_->is_string(); }
    bool IsNumber() const { return j_->is_number(); }
    bool IsInteger() const { return j_->is_number_integer(); }
    bool IsBool() const { return j_->is_boolean(); }
    bool IsNull() const { return j_->is_null(); }

    // Object members: Has is false for anything but an object.
    bool Has(const char* key) const;
    JsonNode At(const char* key) const;  // the member; Has(key) must hold
    std::optional<JsonNode> Find(const char* key) const;
    // Every member of an object in key order, or every element of an array.
    std::vector<std::pair<std::string, JsonNode>> Members() const;
    std::vector<JsonNode> Elements() const;
    size_t size() const { return j_->size(); }

    // Reports each member not in `known` ("comment" is always welcome) as
    // "unknown field 'x'" at its place; false when there was one.
    bool Known(std::initializer_list<const char*> known) const;
    bool Known(const std::vector<std::string>& known) const;

    // Typed reads of this value. Each returns nullopt, having reported nothing, when the value
    // has another type, so that callers say what they expected in their own words; the number
    // reads report nothing for a value out of range either, but tell it apart: see InRange.
    std::optional<std::string> String() const;
    std::optional<bool> Bool() const;
    // A whole number of any size JSON holds (an unsigned 64-bit one beyond INT64_MAX is none).
    std::optional<int64_t> Integer() const;
    std::optional<double> Number() const;  // any finite number
    // True when this is a whole number within [min, max].
    bool InRange(int64_t min, int64_t max) const;

    // Member reads that report their own problems as "field 'key': expected ..." and return
    // nullopt; a missing member is nullopt with no problem.
    std::optional<int64_t> IntField(const char* key, int64_t min, int64_t max) const;
    std::optional<double> NumberField(const char* key, double min, double max) const;
    std::optional<bool> BoolField(const char* key) const;
    std::optional<std::string> StringField(const char* key) const;
    // Reports "field 'key' is missing" when there is none.
    bool Require(const char* key) const;

  private:
    JsonDoc* doc_;
    const nlohmann::json* j_;
};

// One DataError holding every problem, one a line; nothing when there is none.
void ThrowProblems(const std::vector<std::string>& problems);

// JsonDoc::ReadFile for a checker: a file that cannot be read at all is one line on `errors`,
// and nullopt.
std::optional<JsonDoc> ReadJsonDocOrReport(const std::string& path,
                                           std::vector<std::string>& errors);

// Reads and parses a file, throwing every problem as one DataError; for loaders that walk the
// tree without places.
nlohmann::json ReadJsonFile(const std::string& path);

// A number as a person writes it: 2, 0.5, 1000000 (no trailing zeros).
std::string NumberText(double v);

}  // namespace cf
