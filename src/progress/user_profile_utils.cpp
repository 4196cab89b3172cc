/*
 * Carries a profile to and from the current world's preference store, with dates as packed numbers
 * in text and the two maps as "key:value" lists. Writing stamps the profile, sets the keys and
 * then saves the store; reading goes through the same keys and repairs or drops what it cannot
 * use, with a log message for damaged values. The text writers and ReadEntries must agree on the
 * separators, and the lastSave stamp is what GetLastVersion compares.
 */
#include "progress/user_profile_utils.h"

#include <system_error>

#include "platform/errors.h"
#include "platform/world.h"
#include "progress/decimal_text.h"

namespace cf {

namespace UserProfileUtils {

namespace {

constexpr const char* kLog = "Profile";

void ReadDateTime(const PrefStore& store, const char* key, DateTime& out) {
    std::string text = store.GetString(key, "");
    // A missing key and an empty text look the same here; both leave `out` as the caller had it,
    // without a message.
    if (text.empty()) return;
    std::optional<DateTime> t;
    // Text that is no number and a number FromBinary refuses both leave `t` empty and so end in
    // the same error.
    if (auto packed = ParseInt64(text)) t = DateTime::FromBinary(*packed);
    if (t)
        out = *t;
    else
        World::Current().log().Error(kLog,
                                     std::string(key) + ": " + Quoted(text) +
                                         " is not a packed date-time; the default (0 ticks) stays");
}

// Reads "k:v;k:v" entry by entry; an entry that cannot be read is reported and left out, so one
// bad entry never costs the player the others.
template <class Key, class ParseKey>
std::map<Key, int> ReadEntries(const char* storeKey, const std::string& text, ParseKey parseKey) {
    std::map<Key, int> out;
    for (std::string_view entry : SplitKeepingEmpty(text, ';')) {
        auto pieces = SplitKeepingEmpty(entry, ':');
        std::optional<Key> key;
        std::optional<int32_t> value;
        const char* why = nullptr;
        // Each test runs only if the one before it passed, so both key and value are set when
        // `why` is still null. From "live:3;seed;spoon:x" only live is kept: seed has no ':' and x
        // is no number.
        if (pieces.size() < 2)
            why = "it has no ':'";
        else if (!(key = parseKey(pieces[0])))
            why = "its key is not valid";
        else if (!(value = ParseInt32(pieces[1])))
            why = "its count is not a whole number";
        if (why) {
            World::Current().log().Error(kLog, std::string(storeKey) + ": dropped the entry " +
                                                   Quoted(entry) + " because " + why + " (in " +
                                                   Quoted(text) + ")");
            continue;
        }
        // When a key occurs twice, the later entry wins.
        out[*key] = *value;
    }
    return out;
}

}  // namespace

std::string InventoryText(const UserProfile& profile) {
    std::string out;
    for (const auto& [id, count] : profile.inventory) {
        // Either would read back as another entry, or as none.
        if (id.empty() || id.find_first_of(":;") != std::string::npos) {
            // The text can also be built with no current world; the id is then left out without a
            // message.
            if (World* w = World::CurrentOrNull())
                w->log().Error(kLog, "the item id " + Quoted(id) +
                                         (id.empty() ? " is empty" : " holds ':' or ';'") +
                                         " and cannot be saved; left out");
            continue;
        }
        // The separator goes in front of every entry but the first, since a trailing ';' would
        // read back as an empty entry and be reported as dropped.
        if (!out.empty()) out += ';';
        out += id + ":" + std::to_string(count);
    }
    return out;
}

std::string ScoreText(const UserProfile& profile) {
    std::string out;
    for (const auto& [level, best] : profile.score) {
        if (!out.empty()) out += ';';
        out += std::to_string(level) + ":" + std::to_string(best);
    }
    return out;
}

bool WriteProfileOnDevice(UserProfile& profile) {
    World& world = World::Current();
    PrefStore& store = world.prefs();
    // Changes the caller's profile as well as the stored text, and the new stamp stays in memory
    // even if the save below fails.
    profile.lastSave = DateTime::UtcNow();
    store.SetString(ProfileKeys::kName, profile.name);
    store.SetInt(ProfileKeys::kCurrentLevel, profile.current_level);
    store.SetString(ProfileKeys::kLastSave, std::to_string(profile.lastSave.ToBinary()));
    store.SetString(ProfileKeys::kNextLiveTime, std::to_string(profile.next_live_time.ToBinary()));
    store.SetString(ProfileKeys::kInventory, InventoryText(profile));
    store.SetString(ProfileKeys::kScore, ScoreText(profile));
    // A full or read-only disk must not end the game; the next page change tries again.
    return store.TrySave(world.log(), kLog, "the profile");
}

UserProfile ReadProfileFromDevice() {
    World& world = World::Current();
    const PrefStore& store = world.prefs();
    UserProfile p;
    p.name = store.GetString(ProfileKeys::kName, "");
    // The default of 0 makes a missing key look like a stored 0, and both become 1 silently. Only
    // a negative level is logged: -2 is reported and reads as 1, while 7 stays 7.
    const int level = store.GetInt(ProfileKeys::kCurrentLevel, 0);
    if (level < 0)
        world.log().Error(kLog, std::string(ProfileKeys::kCurrentLevel) + ": " +
                                    std::to_string(level) + " is below 1; reads as 1");
    p.current_level = level < 1 ? 1 : level;
    ReadDateTime(store, ProfileKeys::kLastSave, p.lastSave);
    ReadDateTime(store, ProfileKeys::kNextLiveTime, p.next_live_time);

    const std::string inventory = store.GetString(ProfileKeys::kInventory, "");
    if (!inventory.empty())
        p.inventory =
            ReadEntries<std::string>(ProfileKeys::kInventory, inventory,
                                     [](std::string_view id) -> std::optional<std::string> {
                                         if (id.empty())
                                             return std::nullopt;  // no item has no name
                                         return std::string(id);
                                     });
    // ReadEntries fills the map directly, past the clamping in ItemCount, so the rule that no
    // count is below 0 has to be restored here. The entry stays, with 0.
    for (auto& [id, count] : p.inventory)
        if (count < 0) {
            world.log().Error(kLog, std::string(ProfileKeys::kInventory) + ": the count of " +
                                        Quoted(id) + " was " + std::to_string(count) +
                                        "; reads as 0");
            count = 0;
        }
    const std::string score = store.GetString(ProfileKeys::kScore, "");
    if (!score.empty())
        p.score = ReadEntries<int>(ProfileKeys::kScore, score,
                                   [](std::string_view level) { return ParseInt32(level); });
    return p;
}

// The result refers to one of the arguments, so both must outlive its use.
const UserProfile& GetLastVersion(const UserProfile& a, const UserProfile& b) {
    return b.lastSave > a.lastSave ? b : a;
}

}  // namespace UserProfileUtils

}  // namespace cf
