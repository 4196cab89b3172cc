/*
 * Reads a regular file within a size limit, parses it as strict JSON and gives loaders typed
 * access to its values, with problems placed by line and column. The parser fills a document with
 * the value tree and a table from value addresses to text offsets; the field accessors complain
 * through the document, which looks the place up there. Problems gather in the document instead of
 * throwing, so one run can name several, and the caller must then take them or call the throwing
 * check. Because places hang on addresses, nodes must refer to the document's own tree, not to
 * copies.
 */
#include "platform/json_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

namespace cf {

namespace {

using json = nlohmann::json;

// A byte as a message shows it: 'x' when printable ASCII, else its value, so that no raw byte
// of a broken file reaches the terminal.
std::string Describe(const std::string& t, size_t i) {
    // Callers pass the current position unchecked, so a text that stops short gets a readable
    // message instead of a read past the end.
    if (i >= t.size()) return "the end of the text";
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
    return buf;
}

// Length of the UTF-8 sequence at t[i], or 0 when it is not valid UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t Utf8Length(const std::string& t, size_t i) {
    // Past the end this yields 0, which is no continuation byte, so a sequence cut off by the end
    // of the text is refused without separate length checks.
    auto at = [&](size_t k) { return k < t.size() ? static_cast<unsigned char>(t[k]) : 0u; };
    const unsigned c = at(i);
    auto cont = [&](size_t k) { return (at(k) & 0xC0u) == 0x80u; };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = at(i + 1);
        // The second byte settles the special cases: 0xE0 0x80 would start an overlong form, and
        // 0xED 0xA0 would start the surrogate U+D800.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = at(i + 1);
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

// Expects a code point up to 0x10FFFF that is no surrogate; the escape handling in String makes
// sure of both. For example 0xE9 takes the two-byte branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29
// gives 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Recursive descent over the document's text, building nlohmann values in place and noting
// where each starts. A syntax error ends the parse; problems of meaning (a duplicate key, a
// number out of range) are noted and the parse goes on.
class JsonParser {
  public:
    // Keeps references only, so the document's text and root must exist before the parser is made
    // and stay put while it runs.
    explicit JsonParser(JsonDoc& doc) : doc_(doc), t_(doc.text_) {}

    // Parses one value and requires that nothing but white space follows it. The outcome is left
    // in the document: the tree and offsets on success, the noted problems either way.
    void Run() {
        json& root = *doc_.root_;
        if (t_.size() >= 3 && t_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            Fail(0, "the file starts with a byte-order mark; save it as UTF-8 without one");
            return;
        }
        SkipSpace();
        doc_.offsets_[&root] = i_;
        if (Value(root, 0)) {
            SkipSpace();
            if (i_ < t_.size()) Fail(i_, "unexpected " + Describe(t_, i_) + " after the value");
        }
        if (!doc_.parsed_) {
            // Half a tree is no use to a loader: it sees null, and the syntax problem.
            root = nullptr;
            // The offsets are keyed by addresses inside the tree just dropped, so they must go
            // with it.
            doc_.offsets_.clear();
        }
    }

  private:
    // The result is false in every case, so a caller can write `return Fail(...)` and the false
    // unwinds the whole recursion. The parsed flag is cleared even when the problem list is full
    // and the message itself is dropped.
    bool Fail(size_t at, const std::string& what) {
        doc_.ProblemAtOffset(at, "parse error: " + what);
        doc_.parsed_ = false;
        return false;
    }

    void SkipSpace() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }

    // Expects white space to be skipped already. `depth` counts the lists and objects open around
    // this value, 0 for the root. After a false return `out` may be half built, which is harmless
    // because Run then discards the tree.
    bool Value(json& out, int depth) {
        if (i_ >= t_.size()) return Fail(i_, "the text ends where a value was expected");
        const char c = t_[i_];
        if (c == '{' || c == '[') {
            // The parser recurses once per level, so this bound keeps a deeply nested text from
            // exhausting the call stack. With a limit of 3, "[[[1]]]" passes and a fourth bracket
            // is refused.
            if (depth >= JsonDoc::kMaxNesting)
                return Fail(i_, "objects and lists nest more than " +
                                    std::to_string(JsonDoc::kMaxNesting) + " deep");
            return c == '{' ? Object(out, depth + 1) : Array(out, depth + 1);
        }
        if (c == '"') {
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        for (const auto& [word, value] :
             {std::pair<const char*, json>{"true", true}, {"false", false}, {"null", nullptr}}) {
            const size_t n = std::strlen(word);
            // Only the word itself is compared: in "trueish" the first four letters match, and the
            // rest is refused by whoever expects a comma, a bracket or the end.
            if (t_.compare(i_, n, word) == 0) {
                i_ += n;
                out = value;
                return true;
            }
        }
        return Fail(i_, "unexpected " + Describe(t_, i_) + " where a value was expected");
    }

    // Parses from the opening brace to just past the closing one. A trailing comma is an error,
    // since after ',' the loop insists on another quoted name.
    bool Object(json& out, int depth) {
        out = json::object();
        auto& members = *out.get_ptr<json::object_t*>();
        ++i_;  // '{'
        SkipSpace();
        if (i_ < t_.size() && t_[i_] == '}') {
            ++i_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (i_ >= t_.size() || t_[i_] != '"')
                return Fail(i_, "expected a field name in quotes, found " + Describe(t_, i_));
            const size_t keyAt = i_;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (i_ >= t_.size() || t_[i_] != ':')
                return Fail(i_, "expected ':' after the field name, found " + Describe(t_, i_));
            ++i_;
            SkipSpace();
            const size_t valueAt = i_;
            // For a repeated name try_emplace leaves the existing member alone and hands it back,
            // so the first value wins and its place can be named in the message.
            auto [it, fresh] = members.try_emplace(key);
            if (fresh) {
                // Can be noted before the value is parsed: the members live in map nodes, which do
                // not move when later fields are added.
                doc_.offsets_[&it->second] = valueAt;
                if (!Value(it->second, depth)) return false;
            } else {
                const size_t first = doc_.OffsetOf(it->second);
                doc_.ProblemAtOffset(keyAt, "duplicate field " + Quoted(key) +
                                                (first == std::string::npos
                                                     ? std::string()
                                                     : " (first at " + TextPlace(t_, first) + ")"));
                // The repeated value is still parsed, into a throwaway, to move past it and to
                // catch syntax errors inside it.
                json ignored;
                if (!Value(ignored, depth)) return false;
            }
            SkipSpace();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == '}') {
                ++i_;
                return true;
            }
            return Fail(i_, "expected ',' or '}' after a field, found " + Describe(t_, i_));
        }
    }

    // Parses from the opening bracket to just past the closing one. A trailing comma is an error
    // here too: Value then meets ']' where it needs a value.
    bool Array(json& out, int depth) {
        out = json::array();
        auto& elements = *out.get_ptr<json::array_t*>();
        // Runs parallel to the elements: starts[k] is the offset of element k until the final
        // addresses are known.
        std::vector<size_t> starts;
        ++i_;  // '['
        SkipSpace();
        if (i_ < t_.size() && t_[i_] == ']') {
            ++i_;
            return true;
        }
        for (;;) {
            SkipSpace();
            starts.push_back(i_);
            elements.emplace_back();
            if (!Value(elements.back(), depth)) return false;
            SkipSpace();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == ']') {
                ++i_;
                break;
            }
            return Fail(i_, "expected ',' or ']' after an element, found " + Describe(t_, i_));
        }
        // Only now: the list's storage moved while it grew.
        for (size_t k = 0; k < elements.size(); ++k)
            doc_.offsets_[&elements[k]] = starts[k];
        return true;
    }

    bool Hex4(uint32_t& out) {
        if (i_ + 4 > t_.size()) return Fail(i_, "\\u needs four hex digits");
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = t_[i_++];
            out <<= 4;
            if (h >= '0' && h <= '9')
                out |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                out |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                out |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return Fail(i_ - 1, "\\u needs four hex digits");
        }
        return true;
    }

    // Decodes a quoted text, starting on the opening quote and ending past the closing one. It
    // appends, so callers pass an empty string.
    bool String(std::string& out) {
        const size_t start = i_;
        ++i_;  // '"'
        for (;;) {
            // Blames the opening quote, not the end of the text, since that is where the reader
            // must look for the missing partner.
            if (i_ >= t_.size()) return Fail(start, "the text in quotes is never closed");
            const unsigned char c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20)
                return Fail(i_, "a control character (" + Describe(t_, i_) +
                                    ") inside a text in quotes; write it as an escape");
            if (c == '\\') {
                ++i_;
                if (i_ >= t_.size()) return Fail(start, "the text in quotes is never closed");
                const char e = t_[i_++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        uint32_t cp;
                        if (!Hex4(cp)) return false;
                        // Six characters back from here is the backslash of the escape just read,
                        // so the message points at its start.
                        if (cp >= 0xDC00 && cp <= 0xDFFF)
                            return Fail(i_ - 6, "a lone low surrogate \\u escape");
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            uint32_t low;
                            if (t_.compare(i_, 2, "\\u") != 0)
                                return Fail(i_ - 6, "a high surrogate \\u escape without its pair");
                            i_ += 2;
                            if (!Hex4(low)) return false;
                            if (low < 0xDC00 || low > 0xDFFF)
                                return Fail(i_ - 6, "a high surrogate \\u escape without its pair");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        }
                        AppendUtf8(out, cp);
                        break;
                    }
                    default:
                        return Fail(i_ - 1, "unknown escape \\" + Describe(t_, i_ - 1));
                }
                continue;
            }
            // Unescaped characters are checked and copied as whole sequences, so the decoded
            // string stays valid UTF-8.
            const size_t n = Utf8Length(t_, i_);
            if (n == 0)
                return Fail(i_, "the text is not valid UTF-8 (" + Describe(t_, i_) +
                                    "); save the file as UTF-8");
            out.append(t_, i_, n);
            i_ += n;
        }
    }

    // Walks the JSON number grammar by hand first, then converts the span. Whole numbers stay
    // integers; a '.' or an exponent makes a double, so 1e3 is not stored as an integer.
    bool Number(json& out) {
        const size_t start = i_;
        auto digits = [&] {
            const size_t from = i_;
            while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9')
                ++i_;
            return i_ > from;
        };
        if (t_[i_] == '-') ++i_;
        // A leading zero must stand alone: in "012" the number ends after the 0 and the caller
        // then refuses the '1'.
        if (i_ < t_.size() && t_[i_] == '0') {
            ++i_;
        } else if (!digits()) {
            return Fail(start, "a number needs digits after '-'");
        }
        bool whole = true;
        if (i_ < t_.size() && t_[i_] == '.') {
            whole = false;
            ++i_;
            if (!digits()) return Fail(i_, "a number needs digits after '.'");
        }
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            whole = false;
            ++i_;
            if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
            if (!digits()) return Fail(i_, "a number needs digits in its exponent");
        }
        const char* first = t_.data() + start;
        const char* last = t_.data() + i_;
        // Keeps messages short: a number of 40 characters is shown as its first 29 and three dots.
        const std::string shown =
            i_ - start <= 32 ? std::string(first, last) : std::string(first, 29) + "...";
        // Signed is tried first, then unsigned for the upper half: 9223372036854775808 overflows
        // int64_t but is kept as uint64_t, while -9223372036854775809 fits neither and is reported
        // below.
        if (whole) {
            int64_t n;
            if (std::from_chars(first, last, n).ec == std::errc()) {
                out = n;
                return true;
            }
            uint64_t u;
            if (*first != '-' && std::from_chars(first, last, u).ec == std::errc()) {
                out = u;
                return true;
            }
        } else {
            double d;
            // Unlike strtod, from_chars ignores the locale, so the decimal point is '.'
            // everywhere.
            auto r = std::from_chars(first, last, d);
            if (r.ec == std::errc() && std::isfinite(d)) {
                out = d;
                return true;
            }
        }
        doc_.ProblemAtOffset(start, "the number " + shown + " is out of range");
        // Null stands in for the number so that parsing can go on. The remembered offset lets
        // JsonDoc::Problem keep quiet when a loader later complains about that null.
        doc_.reportedAt_.insert(start);
        out = nullptr;
        return true;
    }

    JsonDoc& doc_;
    const std::string& t_;
    size_t i_ = 0;
};

// Gives "line:column", both counted from 1, by scanning from the start. In "a\nbc" offset 3 gives
// 2:2; an offset past the end gives the place of the end.
std::string TextPlace(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t k = 0; k < offset && k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++line;
            col = 1;
        } else if ((static_cast<unsigned char>(text[k]) & 0xC0u) != 0x80u) {
            ++col;  // a character, not each byte of one
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Returns the file's bytes unchanged, or throws DataError naming the path when it cannot be read,
// is no regular file or holds more than `maxBytes`. Exactly `maxBytes` is accepted.
std::string ReadDataFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw DataError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the checks concern the very file
    // that is read, even if the name is given to another one meanwhile.
    if (::fstat(fd, &st) != 0)
        throw DataError(path + ": cannot be read (" + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) throw DataError(path + ": is a directory, not a file");
    if (!S_ISREG(st.st_mode))
        throw DataError(path + ": is not a regular file (a FIFO, a device or a socket)");
    const std::string tooBig = path + ": is larger than " +
                               (maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MiB"
                                                       : std::to_string(maxBytes) + " bytes") +
                               ", far more than any file of the game";
    // Refuses by the stated size before that much memory is allocated; the later checks cover a
    // file that grows.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) throw DataError(tooBig);
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        // A full buffer must be enlarged even if the file did not grow, because a read of zero
        // bytes returns 0 and would look like the end. A 10-byte file is read in full, the buffer
        // becomes 4106 bytes, the next read returns 0 and the text is cut back to 10.
        if (got == text.size()) {
            if (text.size() > maxBytes) throw DataError(tooBig);
            text.resize(text.size() + 4096);  // the file grew while we read
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            // A signal interrupted the call before any data came; nothing is lost by asking again.
            if (errno == EINTR) continue;
            throw DataError(path + ": cannot be read (" + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (got > maxBytes) throw DataError(tooBig);
    return text;
}

// The root lives on the heap, so its address, a key of the offset table, survives a move of the
// document.
JsonDoc::JsonDoc(std::string text, std::string source)
    : text_(std::move(text)), source_(std::move(source)), root_(std::make_unique<json>()) {
    // The line table must be complete before the parser runs, since the parser's problems are
    // placed with it. For "a\nb" it holds 0 and 2.
    lineStarts_.push_back(0);
    for (size_t k = 0; k < text_.size(); ++k)
        if (text_[k] == '\n') lineStarts_.push_back(k + 1);
    JsonParser(*this).Run();
}

// Wraps a value that has no text behind it. No offsets exist, so its problems name only the
// source.
JsonDoc JsonDoc::FromValue(json value, std::string source) {
    JsonDoc doc;
    doc.source_ = std::move(source);
    doc.root_ = std::make_unique<json>(std::move(value));
    return doc;
}

// Throws only for what ReadDataFile refuses; a syntax error is noted in the returned document
// instead.
JsonDoc JsonDoc::ReadFile(const std::string& path) {
    return JsonDoc(ReadDataFile(path), path);
}

// An empty result means the file could not be read. A document with syntax errors is still
// returned, and its problems stay inside it, not in `errors`, until the caller takes them.
std::optional<JsonDoc> ReadJsonDocOrReport(const std::string& path,
                                           std::vector<std::string>& errors) {
    try {
        return JsonDoc::ReadFile(path);
    } catch (const DataError& e) {
        errors.push_back(e.what());
        return std::nullopt;
    }
}

// The strict way in: a duplicate field or a number out of range throws just as a syntax error
// does.
nlohmann::json ReadJsonFile(const std::string& path) {
    JsonDoc doc = JsonDoc::ReadFile(path);
    doc.ThrowIfProblems();
    return doc.root();
}

// The node refers to this document and its tree, so it must not be used after either is gone.
JsonNode JsonDoc::Root() {
    return JsonNode(*this, *root_);
}

// Looks up by address, not by content: an equal copy of a value has no offset and gives npos.
size_t JsonDoc::OffsetOf(const json& value) const {
    auto it = offsets_.find(&value);
    return it == offsets_.end() ? std::string::npos : it->second;
}

bool JsonDoc::ReportedWhileParsing(const json& value) const {
    const size_t at = OffsetOf(value);
    return at != std::string::npos && reportedAt_.count(at) != 0;
}

std::string JsonDoc::PlaceOf(size_t offset) const {
    if (lineStarts_.empty()) return TextPlace(text_, offset);  // a value built in memory
    offset = std::min(offset, text_.size());
    // Finds the last line start not beyond the offset; the entry 0 at the front guarantees there
    // is one. With starts 0 and 2, offset 3 falls in the second line.
    const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - 1;
    size_t col = 1;
    for (size_t k = *line; k < offset; ++k)
        if ((static_cast<unsigned char>(text_[k]) & 0xC0u) != 0x80u) ++col;  // as TextPlace counts
    return std::to_string(line - lineStarts_.begin() + 1) + ":" + std::to_string(col);
}

std::string JsonDoc::Where(const json& value) const {
    const size_t at = OffsetOf(value);
    return at == std::string::npos ? source_ : source_ + ":" + PlaceOf(at);
}

// Keeps at most kMaxProblems messages plus one closing line. That line pushes the size over the
// limit, so the first check drops whatever comes later.
void JsonDoc::ProblemAtOffset(size_t offset, const std::string& what) {
    if (problems_.size() > kMaxProblems) return;
    if (problems_.size() == kMaxProblems) {
        problems_.push_back(source_ + ": more problems follow; mend these first");
        return;
    }
    problems_.push_back(source_ + ":" + PlaceOf(offset) + ": " + what);
}

void JsonDoc::Problem(const json& at, const std::string& what) {
    const size_t offset = OffsetOf(at);
    if (offset == std::string::npos)
        Problem(what);
    else if (!reportedAt_.count(offset))
        ProblemAtOffset(offset, what);
}

void JsonDoc::Problem(const std::string& what) {
    if (problems_.size() > kMaxProblems) return;
    problems_.push_back(problems_.size() == kMaxProblems
                            ? source_ + ": more problems follow; mend these first"
                            : source_ + ": " + what);
}

// Takes a finished line, adding neither source nor place, and drops it once the limit is reached.
void JsonDoc::AddProblemLine(std::string line) {
    if (problems_.size() < kMaxProblems) problems_.push_back(std::move(line));
}

// Appends to `out` and empties the document's list, so a later ThrowIfProblems no longer sees
// these problems.
void JsonDoc::TakeProblems(std::vector<std::string>& out) {
    for (std::string& p : problems_)
        out.push_back(std::move(p));
    problems_.clear();
}

void JsonDoc::ThrowIfProblems() const {
    ThrowProblems(problems_);
}

// Joins the messages with line breaks into a single DataError, and returns quietly when there are
// none.
void ThrowProblems(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string all = problems.front();
    for (size_t k = 1; k < problems.size(); ++k)
        all += "\n" + problems[k];
    throw DataError(all);
}

// A field whose value is null counts as present, so the typed accessors treat it as a wrong type,
// not as missing. On anything but an object the answer is false.
bool JsonNode::Has(const char* key) const {
    return j_->is_object() && j_->contains(key);
}

// Check with Has first: for an absent key nlohmann's at() throws its own exception type, not
// DataError. It yields a reference into the tree, so the node keeps its place in the text.
JsonNode JsonNode::At(const char* key) const {
    return JsonNode(*doc_, j_->at(key));
}

std::optional<JsonNode> JsonNode::Find(const char* key) const {
    if (!Has(key)) return std::nullopt;
    return At(key);
}

// Fields come sorted by name, not in file order, since nlohmann's default object is a std::map. A
// value that is no object gives an empty list.
std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> out;
    if (!j_->is_object()) return out;
    for (auto it = j_->begin(); it != j_->end(); ++it)
        out.emplace_back(it.key(), JsonNode(*doc_, it.value()));
    return out;
}

std::vector<JsonNode> JsonNode::Elements() const {
    std::vector<JsonNode> out;
    if (!j_->is_array()) return out;
    for (const json& e : *j_)
        out.emplace_back(*doc_, e);
    return out;
}

bool JsonNode::Known(std::initializer_list<const char*> known) const {
    std::vector<std::string> names(known.begin(), known.end());
    return Known(names);
}

// Goes through all fields rather than stopping at the first unknown one, so one run names them
// together. A value that is no object passes; its type is for other checks to judge.
bool JsonNode::Known(const std::vector<std::string>& known) const {
    if (!j_->is_object()) return true;
    bool ok = true;
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        if (it.key() == "comment") continue;  // authors' notes are welcome everywhere
        bool found = false;
        for (const std::string& k : known)
            found = found || it.key() == k;
        if (!found) {
            // The place shown is that of the field's value, because offsets are kept for values
            // and not for names.
            doc_->Problem(it.value(), "unknown field " + Quoted(it.key()));
            ok = false;
        }
    }
    return ok;
}

std::optional<std::string> JsonNode::String() const {
    if (!j_->is_string()) return std::nullopt;
    return j_->get<std::string>();
}

std::optional<bool> JsonNode::Bool() const {
    if (!j_->is_boolean()) return std::nullopt;
    return j_->get<bool>();
}

// Unsigned values are handled first because is_number_integer() is true for them as well, and
// reading 18446744073709551615 as int64_t would give -1. A number stored as a double gives
// nothing, even 2.0.
std::optional<int64_t> JsonNode::Integer() const {
    if (j_->is_number_unsigned()) {
        const uint64_t u = j_->get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (!j_->is_number_integer()) return std::nullopt;
    return j_->get<int64_t>();
}

// Accepts integers too; beyond 2^53 the conversion to double may round them.
std::optional<double> JsonNode::Number() const {
    if (!j_->is_number()) return std::nullopt;
    const double d = j_->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Both ends are included, and a value that is no integer is never in range.
bool JsonNode::InRange(int64_t min, int64_t max) const {
    const auto n = Integer();
    return n && *n >= min && *n <= max;
}

// Empty means absent, of the wrong type or out of range, but only the last two note a problem. A
// caller that needs the field must also use Require. The other typed field accessors keep the same
// rule.
std::optional<int64_t> JsonNode::IntField(const char* key, int64_t min, int64_t max) const {
    if (!Has(key)) return std::nullopt;
    const JsonNode v = At(key);
    if (!v.IsInteger()) {
        v.Problem("field " + Quoted(key) + ": expected a whole number");
        return std::nullopt;
    }
    if (!v.InRange(min, max)) {
        v.Problem("field " + Quoted(key) + ": " + v.raw().dump() + " is out of range (" +
                  std::to_string(min) + ".." + std::to_string(max) + ")");
        return std::nullopt;
    }
    return v.Integer();
}

std::optional<double> JsonNode::NumberField(const char* key, double min, double max) const {
    if (!Has(key)) return std::nullopt;
    const JsonNode v = At(key);
    const auto d = v.Number();
    if (!d) {
        v.Problem("field " + Quoted(key) + ": expected a number");
        return std::nullopt;
    }
    // Both limits are allowed values: with 0..1, 1 passes and 1.5 is reported.
    if (*d < min || *d > max) {
        v.Problem("field " + Quoted(key) + ": " + NumberText(*d) + " is out of range (" +
                  NumberText(min) + ".." + NumberText(max) + ")");
        return std::nullopt;
    }
    return d;
}

std::optional<bool> JsonNode::BoolField(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const JsonNode v = At(key);
    if (!v.IsBool()) {
        v.Problem("field " + Quoted(key) + ": expected true or false");
        return std::nullopt;
    }
    return v.Bool();
}

std::optional<std::string> JsonNode::StringField(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const JsonNode v = At(key);
    if (!v.IsString()) {
        v.Problem("field " + Quoted(key) + ": expected a text in quotes");
        return std::nullopt;
    }
    return v.String();
}

// A missing field has no place of its own, so the problem is put on the object that should hold
// it.
bool JsonNode::Require(const char* key) const {
    if (Has(key)) return true;
    Problem("field " + Quoted(key) + " is missing");
    return false;
}

// Nine significant digits keep messages readable: 0.1 prints as 0.1, and 1234567890 as
// 1.23456789e+09. Numbers that differ only further on look the same, so the text is for messages,
// not for storing values.
std::string NumberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace cf
