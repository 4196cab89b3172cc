#pragma once
// The persistent key-value preference store: typed values (int, float, string) by key, written
// out on Save. The profile, the mute switch and the consent flags live here.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace cf {

class Log;

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
  public:
    virtual ~PrefStore() = default;

    // A value of another type under the key reads as the default.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

    void SetInt(const std::string& key, int v) { values_[key] = v; }
    void SetFloat(const std::string& key, float v) { values_[key] = v; }
    void SetString(const std::string& key, std::string v) { values_[key] = std::move(v); }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    // Writes everything out; a store that keeps nothing on disk does nothing. Throws on a write
    // that failed, leaving the previous content in place.
    virtual void Save() {}
    // Save for the game, which goes on when the disk refuses: a failed write is an error line
    // under `category` saying that `what` could not be saved, and false. Every save the game
    // makes goes through here; the next one tries again.
    bool TrySave(Log& log, std::string_view category, std::string_view what);

    const std::map<std::string, PrefValue>& values() const { return values_; }

  protected:
    std::map<std::string, PrefValue> values_;
};

// Keeps its values in memory only; tests and the simulator use it.
class MemoryPrefStore final : public PrefStore {
  public:
    int saves = 0;
    void Save() override { ++saves; }
};

}  // namespace cf
