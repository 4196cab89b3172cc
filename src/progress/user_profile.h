#pragma once
// Everything the player has earned: the highest level open, the best score of every level, the
// inventory of countable items and when the next life is due. One live profile exists per game
// (ProfileAssistant::main()->local_profile); every subsystem reads and changes it in place.
//
// Item ids the game names itself are the constants of progress/item_ids.h ("live", "seed",
// "spoon", ...); any other id a store offer names is kept the same way.

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <string>

#include "progress/date_time.h"

namespace cf {

class UserProfile {
  public:
    // profile["seed"] reads a count (0 for an absent id, which reading does not add) and takes
    // assignments (which add the id).
    class ItemCount {
      public:
        ItemCount(UserProfile& p, std::string id) : profile_(&p), id_(std::move(id)) {}
        operator int() const { return profile_->Count(id_); }
        // A count never goes below 0 (nor past INT_MAX): a negative one would read as an
        // endless supply to a check such as "== 0".
        ItemCount& operator=(long long v) {
            profile_->inventory[id_] = static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
            return *this;
        }
        ItemCount& operator=(int v) { return *this = static_cast<long long>(v); }
        ItemCount& operator=(const ItemCount& o) { return *this = static_cast<int>(o); }
        ItemCount& operator+=(int v) { return *this = static_cast<long long>(*this) + v; }
        ItemCount& operator-=(int v) { return *this = static_cast<long long>(*this) - v; }
        ItemCount& operator++() { return *this += 1; }
        ItemCount& operator--() { return *this -= 1; }
        friend std::ostream& operator<<(std::ostream& os, const ItemCount& c) {
            return os << static_cast<int>(c);
        }

      private:
        UserProfile* profile_;
        std::string id_;
    };

    DateTime lastSave;
    std::string name;
    int current_level = 1;
    DateTime next_live_time;
    std::map<std::string, int> inventory;
    std::map<int, int> score;  // level number -> best score
    std::string img;           // never saved

    int Count(const std::string& id) const;
    int operator[](const std::string& id) const { return Count(id); }
    ItemCount operator[](const std::string& id) { return ItemCount(*this, id); }

    int GetScore(int level) const;
    // Keeps the better of the stored and the new score.
    void SetScore(int level, int value);
    // Nothing earned yet: at most level 1 open and no item counted above 0.
    bool IsEmpty() const;
    std::string ToString() const;
};

}  // namespace cf
