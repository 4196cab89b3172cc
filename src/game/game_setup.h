#pragma once
// The one place that knows every game subsystem. Each subsystem offers, in its <sub>_setup.h,
// its component types, its data loader and checker, and its part of the game scene; these
// functions call them in a fixed order.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/data_report.h"

namespace cf {
class World;
class SceneObject;

// Registers every game component type under the name content templates use.
void RegisterGameTypes(World& world);

// Loads every data file of `dataDir` into the world; throws DataError on the first problem.
void LoadGameData(World& world, const std::string& dataDir);

// Runs every loader over `dataDir` in a scratch world and lists every problem.
DataReport CheckGameData(const std::string& dataDir);

// Checks level files of their own against the rules of `dataDir`, as the campaign's levels
// are checked: every problem of each file, and what would keep its board from being built.
DataReport CheckLevelFiles(const std::string& dataDir, const std::vector<std::string>& files);

// Builds the game scene: one object per long-lived service, in a fixed order, then checks that
// every one is there (CheckGameScene).
SceneObject& BuildGameScene(World& world);

// Builds the board scene: the board's and the session's services only, what a board needs to be
// built and played (the lookahead's copies, board tests); checked by CheckBoardScene.
SceneObject& BuildBoardScene(World& world);

// Throw a GameError naming the first long-lived component the scene of the current world lacks.
// Code reaches these through their main() without checking.
void CheckBoardScene();
void CheckGameScene();
// The game data of a folder, read once: every world made from it shares what was read, on any
// thread (the simulator's workers), and none of them can change it for the others.
class GameData {
  public:
    // Reads every data file of `dataDir`; throws DataError on the first problem.
    explicit GameData(const std::string& dataDir);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::string& dataDir() const { return dataDir_; }
    // A world ready for a game: game types registered and this data in place.
    std::unique_ptr<World> MakeWorld(uint64_t seed) const;

  private:
    std::string dataDir_;
    std::unique_ptr<World> loaded_;  // the world the loaders filled; never stepped
    // Worlds are made on several threads at once, and a world's statics are made on first use.
    mutable std::mutex mutex_;
};

// A world ready for a game: game types registered and the data of `dataDir` loaded.
std::unique_ptr<World> MakeGameWorld(const std::string& dataDir, uint64_t seed);

// The data folder used when none is given: $CHIPFALL_DATA, else the source tree's.
std::string DefaultDataDir();
}  // namespace cf
