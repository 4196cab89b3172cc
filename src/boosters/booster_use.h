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

// A booster of the bar is at work: its page shows (it waits for its target or strikes), or the
// shaker shakes. The board may rest meanwhile; the play has not.
bool BoosterAtWork();

// The booster of a bar item ("spoon", "finger", "hand", "shaker"), or nullopt.
std::optional<BoosterUse::Kind> BoosterKindOf(const std::string& item);

// One step of a player's own booster use in the window, as a replay keeps it at its frame: the
// bar's button pressed, the armed booster's target taken (a cell tapped; the hand: a swipe from a
// cell), or its page closed with the booster unused.
struct BoosterStep {
    enum class Kind { Press, Target, Close };
    Kind kind = Kind::Press;
    BoosterUse use;  // the booster; with its cell (and the hand's side) for a target

    // The press's or the close's item, or the target as BoosterUse::ToText writes it.
    std::string ToText() const;
    // Makes the step now, as the player made it: a click on the bar's button, a tap with the
    // mouse (released by the caller before the next frame) or a swipe, a click on the page's
    // close. A GameError when the game is not where the player made it (no button, no booster
    // waiting for its target, the page change refused), which `where` begins: the play would go
    // on differently.
    void Make(const std::string& where) const;
    // The step pressed the mouse, which the next frame releases.
    bool pressesMouse() const { return kind == Kind::Target && use.kind != BoosterUse::Kind::Hand; }
};

// "press", "target" or "close": the step's word in a replay.
const char* BoosterStepName(BoosterStep::Kind kind);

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
    [[noreturn]] void Refuse(const std::string& why) const;

    BoosterUse use_;
    Stage stage_ = Stage::Check;
    float seconds_ = 0;
    int taps_ = 0;
};

}  // namespace cf
