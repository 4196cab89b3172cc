/*
 * Reads typed fields out of JSON and words what is wrong with them, together with the place. A
 * getter that meets a bad value adds a line to the shared PropsReport and carries on with its
 * default, so one pass can gather several problems. Fail is the other way out: it throws
 * DataError, for a value of the right type that the caller cannot accept. Child and Element make
 * nested readers that share the same document and report, so their problems land in one list.
 */
#include "platform/props.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace cf {

namespace {

// Past about 3.4e38 a float is infinite; nothing of ours is meaningful anywhere near that.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::abs(d) <= 1e30;
}

// What is wrong with `v` as a vector or a colour, or nothing and the value in `out`; the place
// of a message is the caller's to add.
std::string ReadVector(const nlohmann::json& v, Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return "expected [x, y] or [x, y, z]";
    for (auto& e : v) {
        if (!e.is_number()) return "expected numbers";
        if (!FitsFloat(e.get<double>())) return e.dump() + " is out of range";
    }
    // Two numbers leave z at 0.
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    return {};
}

std::string ReadColour(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Only plain hex digits: sscanf alone would take signs and spaces.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(),
                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) return "expected a colour such as \"#ff8800\"";
        // Reads the two hex digits at `i`: in "#ff8800", byte(3) takes "88", which is 136, and
        // gives 136 / 255 or about 0.53.
        auto byte = [&](size_t i) {
            return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
        };
        // Without a fourth pair of digits the colour is opaque.
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return {};
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        return "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    for (auto& e : v) {
        if (!e.is_number()) return "expected numbers";
        // [255, 0, 0] is a common slip for [1, 0, 0]: say so rather than draw white.
        float f = e.get<float>();
        if (f < 0 || f > 1) return "colour components lie in 0..1";
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
           v.size() == 4 ? v[3].get<float>() : 1.0f};
    return {};
}

}  // namespace

// The caller must have made sure that `v` is a number; only its size is checked here.
float FiniteFloat(const nlohmann::json& v, const std::string& where) {
    const double d = v.get<double>();
    if (!FitsFloat(d)) throw DataError(where + ": " + v.dump() + " is out of range");
    return static_cast<float>(d);
}

void PropsReport::Add(const nlohmann::json& at, std::string line) {
    // As many as a document lists, and one to tell that more follow: a component of a million
    // strangers makes no million lines.
    if (lines_.size() > JsonDoc::kMaxProblems) return;
    // A line already present is not stored again, and the place kept with it is the first one.
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return;
    lines_.push_back(std::move(line));
    // The two vectors grow together, so an index means the same problem in both. The address is
    // kept, not a copy: the JSON must stay where it is for About to find it.
    at_.push_back(&at);
}

// Has no JSON value to point at, so About never returns this line. The limit in Add does not apply
// here.
void PropsReport::AddThrown(std::string line) {
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return;
    lines_.push_back(std::move(line));
    at_.push_back(nullptr);
}

// Compares addresses, not contents: two equal values in different places are different problems.
const std::string* PropsReport::About(const nlohmann::json& at) const {
    for (size_t k = 0; k < at_.size(); ++k)
        if (at_[k] == &at) return &lines_[k];
    return nullptr;
}

bool Props::Hidden(const std::string& key) const {
    for (const char* h : hidden_)
        if (key == h) return true;
    return false;
}

bool Props::Has(const char* key) const {
    // A hidden key reads as absent, though the object contains it.
    return j_->is_object() && j_->contains(key) && !Hidden(key);
}

std::string Props::Where(const nlohmann::json& inside) const {
    return doc_->Where(inside) + ": " + context_;
}

void Props::Report(const char* key, const nlohmann::json& v, const std::string& what) const {
    // The document has already complained about this value, so a second line would only repeat it.
    if (doc_->ReportedWhileParsing(v)) return;
    report_->Add(v, Where(v) + ": field '" + key + "': " + what);
}

// If a getter has already refused this value, the caller was checking the default and not what the
// document says, so the earlier message is thrown instead of `what`. A missing key is placed at
// the object that should hold it.
void Props::Fail(const char* key, const std::string& what) const {
    const nlohmann::json* v = Field(key);
    if (v)
        if (const std::string* said = report_->About(*v)) throw DataError(*said);
    throw DataError(Where(v ? *v : *j_) + ": field '" + key + "': " + what);
}

int Props::Int(const char* key, int def) const {
    const nlohmann::json* v = Field(key);
    if (!v) return def;
    // A number written 3.0 is stored as floating point and is refused too.
    if (!v->is_number_integer()) {
        Report(key, *v, "expected an integer");
        return def;
    }
    // get<int> would wrap 4294967297 to 1.
    if (v->is_number_unsigned() ? v->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                : v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX) {
        Report(key, *v, v->dump() + " is out of range for an integer");
        return def;
    }
    return v->get<int>();
}

float Props::Float(const char* key, float def) const {
    const nlohmann::json* v = Field(key);
    if (!v) return def;
    if (!v->is_number()) {
        Report(key, *v, "expected a number");
        return def;
    }
    // Checked as a double before narrowing, since 1e39 has no finite float.
    const double d = v->get<double>();
    if (!FitsFloat(d)) {
        Report(key, *v, v->dump() + " is out of range");
        return def;
    }
    return static_cast<float>(d);
}

bool Props::Bool(const char* key, bool def) const {
    const nlohmann::json* v = Field(key);
    if (!v) return def;
    if (!v->is_boolean()) {
        Report(key, *v, "expected true or false");
        return def;
    }
    return v->get<bool>();
}

std::string Props::String(const char* key, const std::string& def) const {
    const nlohmann::json* v = Field(key);
    if (!v) return def;
    if (!v->is_string()) {
        Report(key, *v, "expected a string");
        return def;
    }
    return v->get<std::string>();
}

// Shared by Vector and Colour. `read` returns its complaint, and an empty string means that `out`
// holds the value; after a complaint `out` is dropped and the default returned.
template <class T>
T Props::Read(const char* key, T def, std::string (*read)(const nlohmann::json&, T&)) const {
    const nlohmann::json* v = Field(key);
    if (!v) return def;
    T out;
    if (const std::string problem = read(*v, out); !problem.empty()) {
        Report(key, *v, problem);
        return def;
    }
    return out;
}

Vec3 Props::Vector(const char* key, Vec3 def) const {
    return Read(key, def, ReadVector);
}

Color Props::Colour(const char* key, Color def) const {
    return Read(key, def, ReadColour);
}

std::vector<std::string> Props::Strings(const char* key) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Field(key);
    if (!v) return out;
    // One entry of another type rejects the whole list, and the caller gets an empty one.
    if (!v->is_array() ||
        !std::all_of(v->begin(), v->end(), [](const nlohmann::json& e) { return e.is_string(); })) {
        Report(key, *v, "expected a list of strings");
        return out;
    }
    for (const auto& e : *v)
        out.push_back(e.get<std::string>());
    return out;
}

std::vector<Color> Props::Colours(const char* key, const char* expected) const {
    std::vector<Color> out;
    const nlohmann::json* v = Field(key);
    if (!v) return out;
    if (!v->is_array()) {
        Report(key, *v, expected);
        return out;
    }
    // Here a bad entry is reported by itself and left out, so later ones move up: with "#ff0000",
    // "red", "#0000ff" the result has two colours and blue is at index 1.
    for (const auto& e : *v) {
        Color c;
        if (const std::string problem = ReadColour(e, c); !problem.empty())
            Report(key, e, problem);
        else
            out.push_back(c);
    }
    return out;
}

Props Props::Child(const char* key) const {
    // Static, so that the Props returned can go on referring to it after this call. A missing or
    // mistyped child reads as an empty object, and its getters give their defaults.
    static const nlohmann::json kEmpty = nlohmann::json::object();
    const nlohmann::json* v = Field(key);
    if (v && !v->is_object()) Report(key, *v, "expected an object");
    return Props(*doc_, v && v->is_object() ? *v : kEmpty, context_ + "." + key, *report_);
}

// The caller picks the JSON value itself; `name` serves only the context in messages, and `hidden`
// lists keys the new reader treats as absent.
Props Props::Element(const nlohmann::json& inside, const std::string& name,
                     std::span<const char* const> hidden) const {
    return Props(*doc_, inside, context_ + ": " + name, *report_, hidden);
}

void Props::CheckKnown(std::span<const char* const> known) const {
    if (!j_->is_object()) {
        // A null passes silently, as a component with no settings.
        if (!j_->is_null()) report_->Add(*j_, where() + ": expected an object");
        return;
    }
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        bool ok = it.key() == "comment" || Hidden(it.key());  // authors' notes are welcome
        for (const char* k : known)
            if (it.key() == k) ok = true;
        // Reported at the field's own value and not thrown, so the loop goes on to the next
        // stranger.
        if (!ok) report_->Add(it.value(), Where(it.value()) + ": unknown field '" + it.key() + "'");
    }
}

// For values read without a Props: there is no default to fall back on, so a problem throws, with
// the place given by the caller.
Vec3 ParseVector(const nlohmann::json& v, const std::string& where) {
    Vec3 out;
    if (const std::string problem = ReadVector(v, out); !problem.empty())
        throw DataError(where + ": " + problem);
    return out;
}

Color ParseColour(const nlohmann::json& v, const std::string& where) {
    Color out;
    if (const std::string problem = ReadColour(v, out); !problem.empty())
        throw DataError(where + ": " + problem);
    return out;
}

}  // namespace cf
