#pragma once
// Helpers of `chipfall shot` for pictures of the level map: a player part-way through the
// campaign, and the map scrolled.

#include <string>

namespace cf {
class World;
}

namespace cf::app {

// Before the game scene is built: the in-memory profile has won the levels below `level`, with
// one, two and three stars in turn, and stands at `level`.
void SeedMapProgress(World& world, int level);

// Scrolls the shown map by `pixels` (positive: up the map), a screenful at a time so that the
// sections on the way are made, and lets it settle. GameError when no map is shown.
void ScrollMap(World& world, float pixels);

}  // namespace cf::app
