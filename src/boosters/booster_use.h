#pragma once
// A booster used the way a player uses it, for headless play (`chipfall run --booster`): the
// bar's button is pressed, the booster's page comes up, and the cell is tapped (the spoon, the
// finger) or swiped (the hand) through the same input and components as a player's; the shaker
// needs only the press. A use the game would not carry out is refused before anything happens:
// a GameError naming the use and the reason, with nothing spent.

#include <optional>
#include <string>

#include "board/side.h"

namespace cf {

class Slot;

struct BoosterUse {
    enum class Kind { Spoon, Finger, Hand, Shaker };
    Kind kind = Kind::Spoon;
    int x = 0, y = 0;       // board coordinates, (0, 0) bottom-left; not for the shaker
    Side side = Side::Top;  // the hand's swipe

    const char* itemId() const;
    // "spoon:X,Y", "finger:X,Y", "hand:X,Y,DIR" or "shaker", as the command line reads it.
    std::string ToText() const;
};

// Carries out one use over the frames of a play. Step is called before every frame from the
// moment the board rests; it returns true once the use is over (the board page back).
class BoosterUseDriver {
  public:
    explicit BoosterUseDriver(BoosterUse use) : use_(use) {}

    bool Step();

    // Seconds a use may take before it counts as not carried out.
    static constexpr float kMaxSeconds = 30;

  private:
    enum class Stage { Check, Armed, Tapped, Released, Done };
    // Throws GameError when the game would refuse the use now.
    void Check() const;
    bool Press();
    bool ActionWaiting() const;
    void Tap();
    [[noreturn]] void Refuse(const std::string& why) const;

    BoosterUse use_;
    Stage stage_ = Stage::Check;
    float seconds_ = 0;
    int taps_ = 0;
};

}  // namespace cf
