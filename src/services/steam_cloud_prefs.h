#pragma once
// A second key-value store, kept in its own file in the save folder (SaveLoadFile::FILENAME).
// Every change writes the whole store out, atomically and with the previous copy kept, like the
// preference store. Nothing in the game loads it at start-up, and the profile never uses it.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/prefs.h"

namespace cf {

class SteamCloudPrefs {
  public:
    std::map<std::string, PrefValue> dict;

    // The shared store of the world, made empty on first use.
    static SteamCloudPrefs& SteamStorage();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, std::string value);
    // A value of another type under the key reads as the default.
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Does nothing: every change is written already.
    static void Save() {}
    // Writes the store to its file.
    static void Save2();
};

namespace SaveLoadFile {

constexpr const char* FILENAME = "/SteamCloud_Orvantis.sav";

// The save folder with FILENAME appended; empty when the world has no save folder.
std::filesystem::path Path();
// Writes the store; a failed write is reported in the log and leaves the previous file. Returns
// whether the file was written (false also when the world keeps nothing on disk).
bool Save(const SteamCloudPrefs& store);
// The stored store; nothing when the file is absent ("File not found." in the log) or holds
// something else (reported with the file's name).
std::optional<SteamCloudPrefs> Load();

}  // namespace SaveLoadFile

}  // namespace cf
