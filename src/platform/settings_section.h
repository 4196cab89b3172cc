#pragma once
// One section of settings.json read through the JSON reader. Each problem is reported at its
// value's place with the section's name before it ("channel: field 'AppId': ..."), and reading
// goes on, so that one problem does not hide the next; the loader turns them into one error at
// its boundary, and `chipfall check` lists them.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_reader.h"

namespace cf {

class SettingsSection {
  public:
    // `node` must be an object.
    SettingsSection(JsonNode node, std::string name) : node_(node), name_(std::move(name)) {}

    const JsonNode& node() const { return node_; }
    const std::string& name() const { return name_; }
    bool Has(const char* key) const { return node_.Has(key); }

    // Reports `what` about the field `key`, at its place (the section's when it is missing).
    void Fail(const char* key, const std::string& what) const;
    // Reports each member not in `known` ("comment" is always welcome).
    void Known(std::initializer_list<const char*> known) const;

    // Typed reads: nullopt when the field is missing, or (reported) of another type.
    std::optional<std::string> String(const char* key) const;
    std::optional<int64_t> Integer(const char* key) const;
    std::optional<double> Number(const char* key) const;
    std::optional<bool> Bool(const char* key) const;
    // A list of texts, or nullopt (reported) for anything else.
    std::optional<std::vector<std::string>> Strings(const char* key) const;
    // The member `key` as a section named "<name>.<key>"; nullopt, reported, when it is not an
    // object, and nullopt when it is missing.
    std::optional<SettingsSection> Child(const char* key) const;

    // A number within [min, max]; outside, "must lie in <range>" is reported and `def` kept.
    double NumberIn(const char* key, double min, double max, double def,
                    const std::string& range) const;

  private:
    JsonNode node_;
    std::string name_;
};

}  // namespace cf
