#pragma once
// The dispensers of the start-up boosters, made on the board by SUBoosterButton::Generate. On
// its first frame a dispenser takes its item from the inventory and leaves the bag, then
// releases its powerups: one release once the board rests, and the others each time another
// share of the level's moves or time is used up (T releases in all: after the first, when less
// than (T-1)/T, (T-2)/T, ... of the limit is left). Done, it removes itself.

#include <string>

#include "platform/component.h"
#include "platform/routine.h"
#include "progress/item_ids.h"

namespace cf {

class SUBooster : public Component {
  public:
    virtual const char* itemId() const = 0;
    virtual int releases() const = 0;  // T
    Routine BoosterRountine();

  protected:
    void Start() override;
    // One release, from the board's rest on.
    virtual Routine Release() = 0;
    // Waits for the board to rest 0.3 s.
    static Routine Rest();
};

// An area bomb, then (after another rest) a cross bomb, on random plain chips; 4 releases.
class SUBoosterBombs : public SUBooster {
  public:
    const char* itemId() const override { return item::kBombs; }
    int releases() const override { return 4; }

  protected:
    Routine Release() override;
};

// A rainbow heart on a random plain chip; 4 releases.
class SUBoosterRainbow : public SUBooster {
  public:
    const char* itemId() const override { return item::kRainbow; }
    int releases() const override { return 4; }

  protected:
    Routine Release() override;
};

// A ladybird of a random colour, flying in from 6 units off the board's middle; 10 releases.
class SUBoosterLadybird : public SUBooster {
  public:
    static constexpr float kDistance = 6;
    const char* itemId() const override { return item::kLadybird; }
    int releases() const override { return 10; }

  protected:
    Routine Release() override;
};

}  // namespace cf
