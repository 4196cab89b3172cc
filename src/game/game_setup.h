#pragma once
// The one place that knows every game subsystem: it registers their component types with a
// world and loads the game's data into it.

#include <string>

namespace cf {
class World;

// Registers every game component type under the name content templates use.
void RegisterGameTypes(World& world);

// The data folder used when none is given: the installed one, else the source tree's.
std::string DefaultDataDir();
}  // namespace cf
