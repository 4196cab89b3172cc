#include "platform/props.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace cf {

float FiniteFloat(const nlohmann::json& v, const std::string& where) {
    const double d = v.get<double>();
    // Past about 3.4e38 a float is infinite; nothing of ours is meaningful anywhere near that.
    if (!std::isfinite(d) || std::abs(d) > 1e30)
        throw DataError(where + ": " + v.dump() + " is out of range");
    return static_cast<float>(d);
}

void Props::Fail(const char* key, const std::string& what) const {
    throw DataError(where_ + ": field '" + key + "': " + what);
}

int Props::Int(const char* key, int def) const {
    if (!Has(key)) return def;
    const auto& v = (*j_)[key];
    if (!v.is_number_integer()) Fail(key, "expected an integer");
    // get<int> would wrap 4294967297 to 1.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                               : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        Fail(key, v.dump() + " is out of range for an integer");
    return v.get<int>();
}

float Props::Float(const char* key, float def) const {
    if (!Has(key)) return def;
    const auto& v = (*j_)[key];
    if (!v.is_number()) Fail(key, "expected a number");
    return FiniteFloat(v, where_ + ": field '" + key + "'");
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
    return {FiniteFloat(v[0], where), FiniteFloat(v[1], where),
            v.size() == 3 ? FiniteFloat(v[2], where) : 0.0f};
}

Color ParseColour(const nlohmann::json& v, const std::string& where) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Only plain hex digits: sscanf alone would take signs and spaces.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(),
                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) throw DataError(where + ": expected a colour such as \"#ff8800\"");
        auto byte = [&](size_t i) {
            return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
        };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw DataError(where + ": expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    for (auto& e : v) {
        if (!e.is_number()) throw DataError(where + ": expected numbers");
        // [255, 0, 0] is a common slip for [1, 0, 0]: say so rather than draw white.
        float f = e.get<float>();
        if (f < 0 || f > 1) throw DataError(where + ": colour components lie in 0..1");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

}  // namespace cf
