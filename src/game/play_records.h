#pragma once
// Plays as JSON Lines, one object a line with flat fields, so that pandas, a spreadsheet or
// `chipfall sim --merge` read them with nothing else:
//
//   {"level": 3, "seed": 41, "bot": "greedy", "result": "won", "stars": 2, "score": 5120,
//    "movesUsed": 14, "movesLeft": 6, "progress": 1, "madeSimpleBomb": 1, ...,
//    "setOffSimpleBomb": 1, ..., "shuffles": 0, "gameSeconds": 61.2, "hitBound": false}
//
// A level file's plays have "level": 0 and "file". A time level has "secondsLeft" in place of
// "movesLeft": what was left when the goal was met (0 for a play that did not meet it). A play
// given items or start-up boosters says so as `run` takes them: "give": "bombs=1,spoon=2" and
// "equip": "bombs".

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/level_simulation.h"

namespace cf {

// The powerups a record counts, each always present.
const std::vector<std::string>& RecordedPowerups();

nlohmann::ordered_json PlayRecord(const PlayResult& play);
// Throws DataError naming what is wrong.
PlayResult ReadPlayRecord(const nlohmann::json& record);
// One line each; throws GameError naming `target` when the stream fails.
void WritePlayRecords(std::ostream& out, const std::vector<PlayResult>& plays,
                      const std::string& target);
// Every record of a JSON Lines stream (blank lines skipped); throws one DataError with every
// bad line's problems at SOURCE:LINE:COLUMN.
std::vector<PlayResult> ReadPlayRecords(std::istream& in, const std::string& source);

}  // namespace cf
