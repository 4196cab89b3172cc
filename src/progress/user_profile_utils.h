#pragma once
// The profile in the preference store. Keys, in the order they are written:
//
//   "Profile_name"            string  the name
//   "Profile_current_level"   int     the highest open level (a missing key or 0 reads as 1)
//   "Profile_last_save"       string  packed date-time of the write (UTC)
//   "Profile_next_live_time"  string  packed date-time of the next life (local)
//   "Profile_inventory"       string  id ":" count entries joined by ";" ("live:3;seed:120")
//   "Profile_score"           string  level ":" score entries joined by ";" ("1:1500;2:2200")
//
// The same store keeps "FirstPass", "Mute", "Rated" and "agreePrivacyPolicy" (ints, 0 or 1).

#include <string>

#include "progress/user_profile.h"

namespace cf {

namespace ProfileKeys {
constexpr const char* kName = "Profile_name";
constexpr const char* kCurrentLevel = "Profile_current_level";
constexpr const char* kLastSave = "Profile_last_save";
constexpr const char* kNextLiveTime = "Profile_next_live_time";
constexpr const char* kInventory = "Profile_inventory";
constexpr const char* kScore = "Profile_score";
constexpr const char* kFirstPass = "FirstPass";
constexpr const char* kMute = "Mute";
constexpr const char* kRated = "Rated";
constexpr const char* kAgreePrivacyPolicy = "agreePrivacyPolicy";
}  // namespace ProfileKeys

namespace UserProfileUtils {

// Stamps the profile's lastSave with the current UTC time, writes the six profile keys into the
// current world's preference store and saves the store. A store that cannot be written is
// reported in the log and leaves the last saved copy in place; returns whether it was written.
bool WriteProfileOnDevice(UserProfile& profile);
// A new profile from the current world's preference store. Entries of the inventory or score
// texts that cannot be read are left out and reported in the log, never taking the rest with
// them.
UserProfile ReadProfileFromDevice();

// The one saved later; `a` when both were saved at the same moment.
const UserProfile& GetLastVersion(const UserProfile& a, const UserProfile& b);

// The texts stored under "Profile_inventory" and "Profile_score". An item id that is empty or
// holds ':' or ';' cannot be written in that form; it is left out and reported. Reading drops
// such an entry (and any other it cannot read) the same way, keeping the rest.
std::string InventoryText(const UserProfile& profile);
std::string ScoreText(const UserProfile& profile);

}  // namespace UserProfileUtils

}  // namespace cf
