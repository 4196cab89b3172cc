#pragma once
// How the ui subsystem plugs into a world: its component types, its data and its part of
// the game scene.

#include <string>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterUiTypes(World& world);
// Loads this subsystem's files from the data folder; throws DataError on the first problem.
void LoadUiData(World& world, const std::string& dataDir);
// Gives `world` the data LoadUiData put into `loaded`, shared or copied; `loaded` is only read.
void ShareUiData(World& loaded, World& world);
// Checks this subsystem's files, adding every problem to the report instead of stopping.
void CheckUiData(World& world, const std::string& dataDir, DataReport& report);
// Adds this subsystem's long-lived components to the game scene under `root`.
void AddUiToGameScene(World& world, SceneObject& root);
// The objects of a small scene ("Loading", "Start") from ui.json, on a canvas of their own.
bool HasUiScene(World& world, const std::string& name);
SceneObject& BuildUiScene(World& world, const std::string& name);
}  // namespace cf
