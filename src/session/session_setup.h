#pragma once
// How the session subsystem plugs into a world: its component types, its data and its part of
// the game scene.

#include <memory>
#include <string>
#include <vector>

namespace cf {
class World;
class SceneObject;
class LevelProfile;
struct DataReport;

void RegisterSessionTypes(World& world);
// Loads this subsystem's files from the data folder; throws DataError on the first problem.
void LoadSessionData(World& world, const std::string& dataDir);
// Gives `world` the data LoadSessionData put into `loaded`, shared or copied; `loaded` is only
// read.
void ShareSessionData(World& loaded, World& world);
// Checks this subsystem's files, adding every problem to the report instead of stopping.
void CheckSessionData(World& world, const std::string& dataDir, DataReport& report);
// Checks levels that are not part of the campaign against the folder's rules.
void CheckLevelsAgainstSessionData(const std::string& dataDir,
                                   const std::vector<std::shared_ptr<LevelProfile>>& levels,
                                   DataReport& report);
// Adds this subsystem's long-lived components to the game scene under `root`.
void AddSessionToGameScene(World& world, SceneObject& root);
}  // namespace cf
