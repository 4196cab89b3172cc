/*
 * Registers the chip component classes with a world's type registry, pairing each C++ type with a
 * string name. RegisterChipsTypes does all of the work here; the other functions have empty
 * bodies, so calling them in any order changes nothing.
 */
#include "chips/chips_setup.h"

#include "chips/block.h"
#include "chips/branch.h"
#include "chips/chip.h"
#include "chips/color_bomb.h"
#include "chips/cross_bomb.h"
#include "chips/effects.h"
#include "chips/jelly.h"
#include "chips/ladybird.h"
#include "chips/lightning.h"
#include "chips/rainbow_heart.h"
#include "chips/simple_bomb.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "chips/ultra_color_bomb.h"
#include "chips/weed.h"
#include "platform/data_report.h"
#include "platform/world.h"

namespace cf {

void RegisterChipsTypes(World& world) {
    auto& t = world.componentTypes();
    t.Register<Chip>("Chip");
    t.Register<SimpleChip>("SimpleChip");
    t.Register<StoneChip>("StoneChip");
    t.Register<SugarChip>("SugarChip");
    t.Register<SimpleBomb>("SimpleBomb");
    // Line bombs need no entry of their own: HLineBomb and VLineBomb are CrossBomb components with
    // two sides and a different type string.
    t.Register<CrossBomb>("CrossBomb");
    t.Register<ColorBomb>("ColorBomb");
    t.Register<UltraColorBomb>("UltraColorBomb");
    t.Register<RainbowHeart>("RainbowHeart");
    t.Register<Ladybird>("Ladybird");
    t.Register<Block>("Block");
    t.Register<Branch>("Branch");
    t.Register<Weed>("Weed");
    t.Register<Jelly>("Jelly");
    t.Register<Effect>("Effect");
    t.Register<Lightning>("Lightning");
}

// The chips' templates live in data/content.json, which the board loads and checks.
void LoadChipsData(World&, const std::string&) {}
// Both bodies ignore their arguments, so the report and the scene come back as they were passed
// in.
void CheckChipsData(World&, const std::string&, DataReport&) {}
void AddChipsToGameScene(World&, SceneObject&) {}

}  // namespace cf
