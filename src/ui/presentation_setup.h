#pragma once
// The audio, the board camera and the effect components: their part of the ui subsystem's
// setup (ui_setup.cpp calls these).

#include <string>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterPresentationTypes(World& world);
// Reads data/sounds.json when the folder has one.
void LoadPresentationData(World& world, const std::string& dataDir);
void CheckPresentationData(World& world, const std::string& dataDir, DataReport& report);
// The audio assistant and the board camera.
void AddPresentationToGameScene(World& world, SceneObject& root);
}  // namespace cf
