#include "platform/props.h"

#include <cstdio>

namespace cf {

void Props::Fail(const char* key, const std::string& what) const {
    throw DataError(where_ + ": field '" + key + "': " + what);
}

int Props::Int(const char* key, int def) const {
    if (!Has(key)) return def;
    const auto& v = (*j_)[key];
    if (!v.is_number_integer()) Fail(key, "expected an integer");
    return v.get<int>();
}

float Props::Float(const char* key, float def) const {
    if (!Has(key)) return def;
    const auto& v = (*j_)[key];
    if (!v.is_number()) Fail(key, "expected a number");
    return v.get<float>();
}

bool Props::Bool(const char* key, bool def) const {
    if (!Has(key)) return def;
    const auto& v = (*j_)[key];
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

std::string Props::String(const char* key, const std::string& def) const {
    if (!Has(key)) return def;
    const auto& v = (*j_)[key];
    if (!v.is_string()) Fail(key, "expected a string");
    return v.get<std::string>();
}

Vec3 Props::Vector(const char* key, Vec3 def) const {
    if (!Has(key)) return def;
    return ParseVector((*j_)[key], where_ + ": field '" + key + "'");
}

Color Props::Colour(const char* key, Color def) const {
    if (!Has(key)) return def;
    return ParseColour((*j_)[key], where_ + ": field '" + key + "'");
}

std::vector<std::string> Props::Strings(const char* key) const {
    std::vector<std::string> out;
    if (!Has(key)) return out;
    const auto& v = (*j_)[key];
    if (!v.is_array()) Fail(key, "expected a list of strings");
    for (auto& e : v) {
        if (!e.is_string()) Fail(key, "expected a list of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

Props Props::Child(const char* key) const {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    if (!Has(key)) return Props(kEmpty, where_ + "." + key);
    const auto& v = (*j_)[key];
    if (!v.is_object()) Fail(key, "expected an object");
    return Props(v, where_ + "." + key);
}

void Props::CheckKnown(std::initializer_list<const char*> known) const {
    if (!j_->is_object()) {
        if (j_->is_null()) return;
        throw DataError(where_ + ": expected an object");
    }
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        bool ok = it.key() == "comment";  // authors' notes are welcome everywhere
        for (const char* k : known)
            if (it.key() == k) ok = true;
        if (!ok) throw DataError(where_ + ": unknown field '" + it.key() + "'");
    }
}

Vec3 ParseVector(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
        throw DataError(where + ": expected [x, y] or [x, y, z]");
    for (auto& e : v)
        if (!e.is_number()) throw DataError(where + ": expected numbers");
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

Color ParseColour(const nlohmann::json& v, const std::string& where) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) throw DataError(where + ": expected a colour such as \"#ff8800\"");
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw DataError(where + ": expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    for (auto& e : v)
        if (!e.is_number()) throw DataError(where + ": expected numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

}  // namespace cf
