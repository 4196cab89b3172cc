/*
 * Reads typed values from the store's map, and wraps Save so that a failed write becomes a log
 * line and a false result.
 */
#include "platform/prefs.h"

#include <system_error>

#include "platform/log.h"

namespace cf {

int PrefStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Types are not converted: an int stored under the key makes GetFloat return its default.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

bool PrefStore::TrySave(Log& log, std::string_view category, std::string_view what) {
    // Only std::system_error is turned into false; another exception from Save still reaches the
    // caller.
    try {
        Save();
    } catch (const std::system_error& e) {
        log.Error(category, "could not save " + std::string(what) + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace cf
