/*
 * Holds the level record's defaults and cell numbering, the names of its enums, and the registry
 * of levels by number. The registry and the level in play belong to the current World and are
 * fetched through Statics on each call. Level::Register fills the registry under the number a
 * profile already carries, and Get and HighestUpTo look levels up in it. Lookups that may fail
 * return null or a fallback, whereas a bad cell, a bad goal index or a missing level in play
 * throws.
 */
#include "board/level_profile.h"

#include <iterator>

#include "platform/errors.h"
#include "platform/world.h"

namespace cf {

namespace {
// `all` is keyed by level number and ordered, which HighestUpTo depends on; `main` is null while
// no level is in play.
struct LevelStatics {
    std::map<int, std::shared_ptr<LevelProfile>> all;
    std::shared_ptr<LevelProfile> main;
};
LevelStatics& Statics() {
    return World::Current().Get<LevelStatics>();
}

// Positions must match the enum values, because both directions convert by index. The counts 5 and
// 2 in the functions below have to change along with these lists.
constexpr const char* kTargetNames[] = {"None", "Jelly", "Block", "Color", "SugarDrop"};
constexpr const char* kLimitationNames[] = {"Moves", "Time"};
}  // namespace

const char* FieldTargetName(FieldTarget t) {
    int i = static_cast<int>(t);
    return i >= 0 && i < 5 ? kTargetNames[i] : "Unknown";
}

const char* LimitationName(Limitation l) {
    int i = static_cast<int>(l);
    return i >= 0 && i < 2 ? kLimitationNames[i] : "Unknown";
}

// Matches the exact spelling, case included, and leaves `out` alone on failure, so a caller can
// pass a field that already holds its default.
bool ParseFieldTarget(const std::string& name, FieldTarget& out) {
    for (int i = 0; i < 5; ++i)
        if (name == kTargetNames[i]) {
            out = static_cast<FieldTarget>(i);
            return true;
        }
    return false;
}

bool ParseLimitation(const std::string& name, Limitation& out) {
    for (int i = 0; i < 2; ++i)
        if (name == kLimitationNames[i]) {
            out = static_cast<Limitation>(i);
            return true;
        }
    return false;
}

// Returns a reference to the stored pointer, so assigning to it changes the level in play.
std::shared_ptr<LevelProfile>& LevelProfile::main() {
    return Statics().main;
}

LevelProfile& LevelProfile::InPlay() {
    const std::shared_ptr<LevelProfile>& level = main();
    if (!level) throw GameError("no level is in play");
    return *level;
}

// The defaults cover the full 12 x 12 grid, not the level's size. A level of 9 rows that leaves
// out its sugarDrop layer keeps its exits on row 11, beyond its board, and PlayabilityProblems
// reports that for a sugar-drop goal.
LevelProfile::LevelProfile() {
    // Every cell exists, the top row generates chips, row 11 holds the sugar-drop exits.
    slot.fill(true);
    for (int x = 0; x < maxSize; ++x) {
        generator[Index(x, 0)] = true;
        sugarDrop[Index(x, maxSize - 1)] = true;
    }
}

int LevelProfile::Index(int x, int row) {
    if (x < 0 || x >= maxSize || row < 0 || row >= maxSize)
        throw GameError("level cell (" + std::to_string(x) + ", " + std::to_string(row) +
                        ") lies outside the 12 x 12 grid");
    // The stride is fixed at 12 whatever the level's width, so changing the size does not move
    // cells: x 1, row 2 is 2 * 12 + 1 = 25.
    return row * maxSize + x;
}

namespace {
int TargetIndex(int index) {
    if (index < 0 || index >= 6)
        throw GameError("colour goal index " + std::to_string(index) + " is not 0..5");
    return index;
}
}  // namespace

int LevelProfile::GetTargetCount(int index) const {
    return countOfEachTargetCount[TargetIndex(index)];
}

void LevelProfile::SetTargetCount(int index, int target) {
    countOfEachTargetCount[TargetIndex(index)] = target;
}

std::map<int, std::shared_ptr<LevelProfile>>& Level::all() {
    return Statics().all;
}

// The profile must not be null and must have its final number, since that becomes the key. A
// number already taken throws and the earlier level stays.
void Level::Register(std::shared_ptr<LevelProfile> profile) {
    auto& reg = all();
    auto it = reg.find(profile->level);
    if (it != reg.end())
        throw DataError(
            (profile->source.empty() ? std::string("level") : profile->source) + ": level " +
            std::to_string(profile->level) + " is already given by " +
            (it->second->source.empty() ? std::string("another level") : it->second->source));
    // std::move is only a cast here, so profile->level is still reached through a valid pointer
    // when the arguments are formed.
    reg.emplace(profile->level, std::move(profile));
}

std::shared_ptr<LevelProfile> Level::Get(int level) {
    auto& reg = all();
    auto it = reg.find(level);
    return it == reg.end() ? nullptr : it->second;
}

int Level::HighestUpTo(int level) {
    const auto& reg = all();
    if (reg.empty()) return 0;
    // upper_bound finds the first level above the number, so the one before it is the answer. With
    // levels 1, 2 and 5, asking for 4 gives 2; asking for 0 has nothing before it and gives the
    // lowest, 1.
    auto it = reg.upper_bound(level);
    return it == reg.begin() ? it->first : std::prev(it)->first;
}

}  // namespace cf
