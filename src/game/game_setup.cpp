#include "game/game_setup.h"

#include <cstdlib>
#include <filesystem>

#include "platform/world.h"

namespace cf {

void RegisterGameTypes(World& world) { (void)world; }

std::string DefaultDataDir() {
    if (const char* env = std::getenv("CHIPFALL_DATA")) return env;
    return CHIPFALL_SOURCE_DATA_DIR;
}

}  // namespace cf
