#pragma once
// Level files: one JSON object per level with the fields of a level description. Scalars by
// name, enums by their names ("Jelly", "Moves"), every per-cell layer as `height` strings of
// `width` space-separated tokens, top row first; a layer left out keeps the defaults of a new
// record. Every error names the file and, where it has one, the line and column.
//
// data/levels/ holds the campaign: its *.json files in file-name order are levels 1, 2, 3, ...

#include <memory>
#include <string>
#include <vector>

#include "board/level_profile.h"

namespace cf {

struct DataReport;

// Reads one level from JSON text; `source` names it in messages. The record's `level` is the
// file's "level" field, or 0 when it has none. Throws DataError.
std::shared_ptr<LevelProfile> ParseLevelText(const std::string& text, const std::string& source);
// The same for a file.
std::shared_ptr<LevelProfile> ReadLevelFile(const std::string& path);

// The campaign's level files, in level order (full paths). A missing folder has none.
std::vector<std::string> LevelFiles(const std::string& levelsDir);

// Fills Level::all from the folder; the first problem throws DataError.
void LoadLevels(const std::string& levelsDir);
// Reads every level file of the folder, adding every problem to the report; the levels that
// read are registered, for the checks that follow.
void CheckLevels(const std::string& levelsDir, DataReport& report);

}  // namespace cf
