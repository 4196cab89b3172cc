#pragma once
// The game's three scenes by build index: 0 the loading scene (opened at launch), 1 the start
// scene, 2 the game scene. The channel SDK bridge is made in the first scene and survives every
// later load.

namespace cf {
class World;

constexpr int kLoadingScene = 0;
constexpr int kStartScene = 1;
constexpr int kGameScene = 2;

// Registers the three scenes with the world.
void RegisterScenes(World& world);
}  // namespace cf
