#pragma once
// How the services subsystem plugs into a world: its component types, its data and its part of
// the scenes.

#include <string>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterServicesTypes(World& world);
// Loads this subsystem's settings (the "channel" section of settings.json) from the data
// folder; throws DataError on the first problem.
void LoadServicesData(World& world, const std::string& dataDir);
// Checks this subsystem's settings, adding every problem to the report instead of stopping.
void CheckServicesData(World& world, const std::string& dataDir, DataReport& report);
// Adds this subsystem's long-lived components to the game scene under `root`.
void AddServicesToGameScene(World& world, SceneObject& root);

// The channel SDK bridge, for the first scene: a root object of its own, kept across scene
// loads, unless a bridge lives already. Later scenes may place one too; it removes itself.
void AddChannelBridge(World& world);
// The desktop window's channel: dialogs and simulated ads on screen instead of the headless
// stand-in's instant answers. Call before the bridge is made.
void UseDesktopChannelScreens(World& world);
}  // namespace cf
