#pragma once
// Typed, checked access to the properties of a component in a content template. Every error
// names the place: the file, the template, the component and the field.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/math.h"

namespace cf {

class Props {
  public:
    Props(const nlohmann::json& j, std::string where) : j_(&j), where_(std::move(where)) {}

    bool Has(const char* key) const { return j_->is_object() && j_->contains(key); }
    const nlohmann::json& raw() const { return *j_; }
    const std::string& where() const { return where_; }

    int Int(const char* key, int def) const;
    float Float(const char* key, float def) const;
    bool Bool(const char* key, bool def) const;
    std::string String(const char* key, const std::string& def) const;
    Vec3 Vector(const char* key, Vec3 def) const;    // [x, y] or [x, y, z]
    Color Colour(const char* key, Color def) const;  // [r, g, b] or [r, g, b, a], or "#rrggbb[aa]"
    std::vector<std::string> Strings(const char* key) const;
    // A nested object, for components that read structured values.
    Props Child(const char* key) const;
    // Rejects every property not in `known`, naming the first stranger, so that a misspelt
    // field is an error rather than silently ignored.
    void CheckKnown(std::initializer_list<const char*> known) const;

    [[noreturn]] void Fail(const char* key, const std::string& what) const;

  private:
    const nlohmann::json* j_;
    std::string where_;
};

Color ParseColour(const nlohmann::json& j, const std::string& where);
// A number as a float; one that a float cannot hold (1e39) is a DataError at `where`.
float FiniteFloat(const nlohmann::json& v, const std::string& where);
Vec3 ParseVector(const nlohmann::json& j, const std::string& where);

}  // namespace cf
