#pragma once
// What the powerups' routines share: the board's size, hits on the blocker and jelly of a cell,
// the knock-back of an explosion, planting a new powerup into a cell, and waiting for a clip.

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class Animation;
class Chip;
class SceneObject;
class Slot;

namespace powerup {

int BoardWidth();
int BoardHeight();
bool OnBoard(int x, int y);
Chip* ChipAt(int x, int y);

// A hit on the cell's blocker (with `radius`, also the neighbours that take hits from next
// door, and the stones there), and one on its jelly. A cell without a slot has nothing to hit.
void HitBlocker(int x, int y, bool radius, bool force);
void HitJelly(int x, int y);
// Pushes the chips around `center` away from it.
void Explode(Vec3 center, float radius, float force);

// The chip's cell: its slot's, or the slot nearest to where the chip stands (a powerup that
// has already left its slot). False when the board has no slot at all.
bool CellOf(const Chip& chip, int& x, int& y);

// Replaces the content of (x, y) by a new powerup of `type`, coloured like the chip it
// replaces. A coloured powerup that replaces a chip without a colour (a stone, a wild chip, an
// empty cell) takes `fallbackColour`, or a colour in play when that is none either. Null when
// the cell has no slot or the catalogue has no such powerup.
Chip* PlantPowerup(int x, int y, const std::string& type, int fallbackColour);

// The container of the board ("Slots"), or null.
SceneObject* SlotsFolder();
// Makes the effect template `name` at a world position under the board's container and plays
// its default clip; the effect removes itself.
SceneObject& SpawnBoardEffect(const std::string& name, Vec3 position);

// Advances the session's event counter by one.
void AdvanceEvent();

// Waits frame by frame while the clip plays (not at all for a missing animation or clip).
Routine WaitClip(Ref<Animation> anim, std::string clip);
// Plays the clip and waits while it plays.
Routine PlayAndWait(Ref<Animation> anim, std::string clip);

// A mix target's last step: hidden without effect. A chip already marked as being destroyed
// (a bomb set off by a destruction request) would ignore the hiding and stay for ever, so it
// is taken off its slot and its object destroyed instead.
void HideOrRemove(Chip& chip);

}  // namespace powerup
}  // namespace cf
