#pragma once
// How the services subsystem plugs into a world: its component types, its data and its part of
// the scenes.

#include <string>
#include <vector>

namespace cf {
class World;
class SceneObject;
struct DataReport;

void RegisterServicesTypes(World& world);
// Loads this subsystem's settings (the "channel" and "ads" sections of settings.json) from the data
// folder; throws DataError on the first problem.
void LoadServicesData(World& world, const std::string& dataDir);
// Gives `world` the data LoadServicesData put into `loaded`, shared or copied; `loaded` is only
// read.
void ShareServicesData(World& loaded, World& world);
// Checks this subsystem's settings, adding every problem to the report instead of stopping.
void CheckServicesData(World& world, const std::string& dataDir, DataReport& report);
// Adds this subsystem's long-lived components to the game scene under `root`.
void AddServicesToGameScene(World& world, SceneObject& root);

// The channel SDK bridge and the AdMob wrapper, for the first scene: each a root object of its
// own, kept across scene loads, unless one lives already. Later scenes may place them too; the
// newcomers remove themselves.
void AddChannelBridge(World& world);
// The desktop window's channel and ad service: dialogs and simulated ads on screen instead of
// the headless stand-ins' instant answers and records. Call before the bridge is made.
void UseDesktopChannelScreens(World& world);

// The channel bridge's calls in this world so far, method names in order, as the desktop's Java
// side records them; empty where the Java side keeps no record.
std::vector<std::string> BridgeCallNames(World& world);
}  // namespace cf
