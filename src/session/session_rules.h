#pragma once
// The game rules of data/rules.json: square matches on or off, the powerup catalogue, the
// powerup-creation rules and the mixing rules. Loaded once per world; the session component
// takes its copy when it is made.

#include <string>
#include <vector>

#include "session/session_records.h"

namespace cf {

class LevelProfile;
struct DataReport;

struct SessionRules {
    bool loaded = false;
    bool squareCombination = true;
    std::vector<PowerUps> powerups;
    std::vector<Combinations> combinations;
    std::vector<Mix> mixes;
};

// The names of the routines a mixing rule may call.
const std::vector<std::string>& MixFunctionNames();

// Reads and checks a rules file; throws DataError naming the file and the entry.
SessionRules ReadRulesFile(const std::string& path);
// Reads the rules into the current world.
void LoadRules(const std::string& path);

// Checks that every powerup of the catalogue has its templates in the world's content, and
// each registered level as CheckLevelAgainstRules does.
void CheckRulesAgainstData(const SessionRules& rules, DataReport& report);

// Checks that every powerup code of `level` names a catalogue entry and that its board can be
// built with these rules (a coloured preset powerup needs a chip with a colour).
void CheckLevelAgainstRules(const LevelProfile& level, const SessionRules& rules,
                            DataReport& report);

}  // namespace cf
