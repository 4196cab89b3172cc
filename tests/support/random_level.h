#pragma once
// Random small levels for property tests: every goal and limit, holes, stones, blocks, weeds,
// branches, jelly, walls, teleports, preset powerups and sugar-drop exits, few colours, few or
// no generators. Each is written as a level file would be, so a level that shows a fault can be
// saved as a fixture and played with `chipfall run`.

#include <cstdint>
#include <nlohmann/json.hpp>

namespace cf::test {

// The level file (JSON) of the random level numbered `seed`: the same seed, the same level.
// It reads as a valid level, and check finds nothing keeping its board from being built.
nlohmann::ordered_json RandomLevelFile(uint64_t seed);

}  // namespace cf::test
