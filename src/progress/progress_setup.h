#pragma once
// How the progress subsystem plugs into a world: its component types, its data and its part of
// the game scene.

#include <string>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterProgressTypes(World& world);
// Loads this subsystem's files from the data folder; throws DataError on the first problem.
void LoadProgressData(World& world, const std::string& dataDir);
// Gives `world` the data LoadProgressData put into `loaded`, shared or copied; `loaded` is only
// read.
void ShareProgressData(World& loaded, World& world);
// Checks this subsystem's files, adding every problem to the report instead of stopping.
void CheckProgressData(World& world, const std::string& dataDir, DataReport& report);
// Adds this subsystem's long-lived components to the game scene under `root`.
void AddProgressToGameScene(World& world, SceneObject& root);
}  // namespace cf
