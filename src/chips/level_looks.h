#pragma once
// Blocks and jelly show the layers they have left through children named "Level1", "Level2",
// ...: the child of the level they stand at is active, every other one is not (none at level 0,
// as the last hit breaks them).

#include <string>
#include <vector>

#include "platform/math.h"

namespace cf {

class Props;
class SceneObject;

void ShowLevelLooks(SceneObject& o, int level);

// What a block's or a jelly's template says of its layers.
struct LayersSettings {
    int level = 1;               // the layers a new one starts with
    std::vector<Color> sprites;  // the look of each remaining layer (index level - 1)
    std::string crush_effect;    // effect template of a hit
};

// Reads "level", "sprites" and "crush_effect"; `spritesAre` says what "sprites" must be.
LayersSettings ReadLayers(const Props& p, const char* spritesAre);

}  // namespace cf
