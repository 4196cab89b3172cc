#pragma once
// Lives come back one every refilling_time, up to lives_limit. The count is the inventory item
// "live" and the due time of the next one is the profile's next_live_time (a local time), so a
// player who was away gets every life that fell due meanwhile, across restarts too. While lives
// are full the due time keeps moving to now + refilling_time, so the first life after a loss
// comes a full period later.

#include <string>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/wall_clock.h"

namespace cf {

class LiveSystemAssistant : public Component {
  public:
    static constexpr Ticks refilling_time = 30 * kTicksPerMinute;
    static constexpr int lives_limit = 5;

    // Runs from the first frame for as long as the component lives: waits for the profile,
    // then once a second of game time gives the lives that are due.
    Routine LiveSystemRoutine();

    // "mm:ss" of the time left until the next life (minutes and seconds of that span), or
    // "00:00" when it is due.
    static std::string NextLiveTimerText();
    static std::string TimerText(Ticks left);

  protected:
    void Start() override;

  private:
    void CatchUp();
};

}  // namespace cf
