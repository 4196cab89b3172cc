#pragma once
// Blocks and jelly show the layers they have left through children named "Level1", "Level2",
// ...: the child of the level they stand at is active, every other one is not (none at level 0,
// as the last hit breaks them).

namespace cf {

class SceneObject;

void ShowLevelLooks(SceneObject& o, int level);

}  // namespace cf
