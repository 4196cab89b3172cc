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

std::optional<std::string> SettingsSection::String(const char* key) const {
    auto v = node_.Find(key);
    if (!v) return std::nullopt;
    auto s = v->String();
    if (!s) Fail(key, "expected a string");
    return s;
}

std::optional<int64_t> SettingsSection::Integer(const char* key) const {
    auto v = node_.Find(key);
    if (!v) return std::nullopt;
    auto n = v->IsInteger() ? v->Integer() : std::nullopt;
    if (!n) Fail(key, "expected an integer");
    return n;
}

std::optional<double> SettingsSection::Number(const char* key) const {
    auto v = node_.Find(key);
    if (!v) return std::nullopt;
    auto d = v->Number();
    if (!d) Fail(key, "expected a number");
    return d;
}

std::optional<bool> SettingsSection::Bool(const char* key) const {
    auto v = node_.Find(key);
    if (!v) return std::nullopt;
    auto b = v->Bool();
    if (!b) Fail(key, "expected true or false");
    return b;
}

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
    if (!v->IsObject()) {
        Fail(key, "expected an object");
        return std::nullopt;
    }
    return SettingsSection(*v, name_ + "." + key);
}

double SettingsSection::NumberIn(const char* key, double min, double max, double def,
                                 const std::string& range) const {
    auto d = Number(key);
    if (!d) return def;
    if (!(*d >= min && *d <= max)) {
        Fail(key, "must lie in " + range);
        return def;
    }
    return *d;
}

}  // namespace cf
