#pragma once
// How the level map plugs into a world (ui_setup.cpp calls these): its component types, its
// data (data/map.json, with the level button template), its check, and its object in the game
// scene.

#include <string>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterMapTypes(World& world);
// Reads data/map.json when the folder has one; throws DataError on the first problem.
void LoadMapData(World& world, const std::string& dataDir);
// Checks data/map.json against the levels registered so far, adding every problem.
void CheckMapData(World& world, const std::string& dataDir, DataReport& report);
// The map, far beside the board so that neither camera sees the other's objects.
void AddMapToGameScene(World& world, SceneObject& root);
}  // namespace cf
