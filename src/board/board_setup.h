#pragma once
// How the board subsystem plugs into a world: its component types, its data and its part of
// the game scene.

#include <string>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterBoardTypes(World& world);
// Loads this subsystem's files from the data folder; throws DataError on the first problem.
void LoadBoardData(World& world, const std::string& dataDir);
// Gives `world` the data LoadBoardData put into `loaded`, shared or copied; `loaded` is only read.
void ShareBoardData(World& loaded, World& world);
// Checks this subsystem's files, adding every problem to the report instead of stopping.
void CheckBoardData(World& world, const std::string& dataDir, DataReport& report);
// Adds this subsystem's long-lived components to the game scene under `root`.
void AddBoardToGameScene(World& world, SceneObject& root);
}  // namespace cf
