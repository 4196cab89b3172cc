#pragma once
// The rules engine of the level in play: its running state, the three activity counters and
// the four gates every board activity consults. There is no central dispatcher: chips, slots
// and routines raise and lower the counters and poll the gates.
//
// The class grows in several files: this state and the gates (session_assistant.cpp), the rules
// data (session_rules.cpp), and the routines that run a level, each in its own file.

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "session/session_records.h"

namespace cf {

class SessionAssistant : public Component {
  public:
    using Solution = cf::Solution;
    using Combinations = cf::Combinations;
    using PowerUps = cf::PowerUps;
    using Mix = cf::Mix;

    static SessionAssistant* main();
    static constexpr int scoreC = 10;

    int blockCountTotal = 0;
    int jellyCountTotal = 0;
    bool squareCombination = true;
    std::vector<Combinations> combinations;  // sorted by priority when the component is made
    std::vector<PowerUps> powerups;
    std::vector<Mix> mixes;
    std::vector<Solution> solutions;
    int animate = 0;   // swap animations running
    int matching = 0;  // chips being destroyed
    int gravity = 0;   // chips moving
    int lastMovementId = 0;
    int movesCount = 0;
    int swapEvent = 0;
    std::array<int, 6> countOfEachTargetCount{};  // by chip colour id
    float timeLeft = 0;
    int eventCount = 0;
    int score = 0;
    std::array<int, 6> colorMask{};  // level colour index -> chip colour id
    int targetSugarDropsCount = 0;
    int creatingSugarDropsCount = 0;
    bool isPlaying = false;
    bool outOfLimit = false;
    bool reachedTheTarget = false;
    bool firstChipGeneration = false;
    int stars = 0;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    bool wait = false;

    // Gates.
    bool CanIAnimate() const { return isPlaying && gravity == 0 && matching == 0; }
    bool CanIMatch() const { return isPlaying && animate == 0 && gravity == 0; }
    // Chips already falling may go on falling during a swap or a match.
    bool CanIGravity() const {
        if (!isPlaying) return false;
        if (animate == 0 && matching == 0) return true;
        return gravity > 0;
    }
    bool CanIWait() const { return isPlaying && animate == 0 && matching == 0 && gravity == 0; }

    void EventCounter() { ++eventCount; }
    int GetMovementID() { return ++lastMovementId; }
    int GetMovesCount() const { return movesCount; }
    // The fraction of the limit left, 1 for a level without one.
    float GetResource() const;
    std::string GetTargetModeName() const;

    // The powerup catalogue entry of a name, or null.
    const PowerUps* FindPowerup(const std::string& name) const;

    // Clears the state of `main` for a new level.
    static void Reset();

    // Raised by Reset. A chip's counter flag raised before the last Reset is not taken off the
    // new level's counters when the chip goes, so a board torn down after a reset cannot drive
    // them below zero.
    int counterEpoch = 0;

    // Points for a score fraction: scoreC x s rounded to the nearest integer, halves to even.
    static int ScorePoints(float s);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace cf
