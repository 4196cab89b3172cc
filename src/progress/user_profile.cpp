/*
 * Reads counts and scores out of the profile's maps, with 0 for a missing key and without adding
 * it. SetScore is the one method here that changes the profile.
 */
#include "progress/user_profile.h"

#include <algorithm>

namespace cf {

int UserProfile::Count(const std::string& id) const {
    auto it = inventory.find(id);
    return it == inventory.end() ? 0 : it->second;
}

int UserProfile::GetScore(int level) const {
    auto it = score.find(level);
    return it == score.end() ? 0 : it->second;
}

void UserProfile::SetScore(int level, int value) {
    // A level not seen before is added with 0, so -5 would store 0; 1500 followed by 1200 keeps
    // 1500.
    int& best = score[level];
    best = std::max(best, value);
}

bool UserProfile::IsEmpty() const {
    if (current_level > 1) return false;
    return std::none_of(inventory.begin(), inventory.end(),
                        [](const auto& item) { return item.second > 0; });
}

std::string UserProfile::ToString() const {
    return "Name: " + name + ", Current level: " + std::to_string(current_level) +
           ", Score count: " + std::to_string(score.size()) +
           ", Last save: " + lastSave.ToString() +
           ", Next live time: " + next_live_time.ToShortDateString();
}

}  // namespace cf
