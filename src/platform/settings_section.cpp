/*
 * Reads typed fields out of one JSON object and reports what does not fit, without stopping. The
 * typed getters look their key up in node_ and keep a missing field (a plain nullopt) apart from a
 * wrong one (nullopt after a report through Fail), so a caller need not report the type again.
 * Child opens a section over a nested object, and NumberIn adds a range check on top of Number.
 */
#include "platform/settings_section.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"

namespace cf {

void SettingsSection::Fail(const char* key, const std::string& what) const {
    (node_.Has(key) ? node_.At(key) : node_)
        .Problem(name_ + ": field " + Quoted(key) + ": " + what);
}

void SettingsSection::Known(std::initializer_list<const char*> known) const {
    for (const auto& [key, value] : node_.Members()) {
        const bool ok = key == "comment" || std::any_of(known.begin(), known.end(),
                                                        [&](const char* k) { return key == k; });
        if (!ok) value.Problem(name_ + ": unknown field " + Quoted(key));
    }
}

namespace {

// The member `key` as `read` takes it, or nullopt; one of another type is reported as
// "expected <what>".
template <class Read>
auto Typed(const SettingsSection& section, const char* key, Read read, const char* what)
    -> decltype(read(section.node())) {
    // The decltype above only names the optional that `read` returns; nothing is read there.
    auto v = section.node().Find(key);
    if (!v) return std::nullopt;
    auto out = read(*v);
    if (!out) section.Fail(key, std::string("expected ") + what);
    return out;
}

}  // namespace

std::optional<std::string> SettingsSection::String(const char* key) const {
    return Typed(
        *this, key, [](const JsonNode& v) { return v.String(); }, "a string");
}

std::optional<int64_t> SettingsSection::Integer(const char* key) const {
    return Typed(
        *this, key, [](const JsonNode& v) { return v.IsInteger() ? v.Integer() : std::nullopt; },
        "an integer");
}

std::optional<double> SettingsSection::Number(const char* key) const {
    return Typed(
        *this, key, [](const JsonNode& v) { return v.Number(); }, "a number");
}

std::optional<bool> SettingsSection::Bool(const char* key) const {
    return Typed(
        *this, key, [](const JsonNode& v) { return v.Bool(); }, "true or false");
}

// One bad element spoils the list but costs a single report: ["a", 2, "b"] gives nullopt, not the
// two strings. An empty array is valid and gives an empty list.
std::optional<std::vector<std::string>> SettingsSection::Strings(const char* key) const {
    auto v = node_.Find(key);
    if (!v) return std::nullopt;
    std::vector<std::string> out;
    bool ok = v->IsArray();
    for (const JsonNode& e : v->Elements()) {
        auto s = e.String();
        ok = ok && s;
        if (s) out.push_back(*s);
    }
    if (!ok) {
        Fail(key, "expected a list of strings");
        return std::nullopt;
    }
    return out;
}

std::optional<SettingsSection> SettingsSection::Child(const char* key) const {
    auto v = node_.Find(key);
    if (!v) return std::nullopt;
    // Must come before the section is built, since the constructor requires an object.
    if (!v->IsObject()) {
        Fail(key, "expected an object");
        return std::nullopt;
    }
    return SettingsSection(*v, name_ + "." + key);
}

double SettingsSection::NumberIn(const char* key, double min, double max, double def,
                                 const std::string& range) const {
    auto d = Number(key);
    // Either missing, or of another type and already reported by Number.
    if (!d) return def;
    // Written as a negated inside test so that NaN, which fails both comparisons, is refused too.
    // `range` is only message text and has to agree with min and max.
    if (!(*d >= min && *d <= max)) {
        Fail(key, "must lie in " + range);
        return def;
    }
    return *d;
}

}  // namespace cf
