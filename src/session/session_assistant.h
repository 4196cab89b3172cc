#pragma once
// The rules engine of the level in play: its running state, the three activity counters and
// the four gates every board activity consults. There is no central dispatcher: chips, slots
// and routines raise and lower the counters and poll the gates.
//
// The class grows in several files: this state and the gates (session_assistant.cpp), the rules
// data (session_rules.cpp), the routines that run a level (session_routines.cpp), the end of a
// level and the weeds' growth (end_of_level.cpp), solutions (solutions.cpp), the move search
// (move_search.cpp), mixing (mixing.cpp), hints and shuffle (shuffle_hints.cpp).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/level_profile.h"
#include "platform/component.h"
#include "platform/notification.h"
#include "platform/routine.h"
#include "session/level_phase.h"
#include "session/move_search.h"
#include "session/session_records.h"

namespace cf {

class Chip;
class Slot;

class SessionAssistant : public Component {
  public:
    using Solution = cf::Solution;
    using Combinations = cf::Combinations;
    using PowerUps = cf::PowerUps;
    using Mix = cf::Mix;
    using Move = cf::Move;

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
    bool firstChipGeneration = false;
    int stars = 0;

    // --- Phase ---------------------------------------------------------------------------
    LevelPhase phase() const { return phase_; }
    // The one way the phase changes: a step `CanEnterPhase` refuses is a GameError.
    void EnterPhase(LevelPhase to) { phase_ = NextPhase(phase_, to); }
    // Views of the phase that the rules test. The board plays while the level is live and no
    // shuffle holds it.
    bool isPlaying() const { return BoardInPlay(phase_) && shuffle_ == BoardShuffle::None; }
    bool reachedTheTarget() const { return TargetIsReached(phase_); }
    // The goal routine takes its last look: the limit is spent, the level is over, or the
    // board can never have a move.
    bool outOfLimit() const {
        return phase_ == LevelPhase::OutOfLimit || LevelIsOver(phase_) ||
               shuffle_ == BoardShuffle::GaveUp;
    }
    // "NoMoreMoves" waits for an answer.
    bool wait() const { return phase_ == LevelPhase::OfferingMore; }
    // The end-of-level sequence has finished: the win or lose page is up.
    bool levelDecided() const { return phase_ == LevelPhase::Won || phase_ == LevelPhase::Lost; }

    // Gates.
    bool CanIAnimate() const { return isPlaying() && gravity == 0 && matching == 0; }
    bool CanIMatch() const { return isPlaying() && animate == 0 && gravity == 0; }
    // Chips already falling may go on falling during a swap or a match.
    bool CanIGravity() const {
        if (!isPlaying()) return false;
        if (animate == 0 && matching == 0) return true;
        return gravity > 0;
    }
    bool CanIWait() const { return isPlaying() && animate == 0 && matching == 0 && gravity == 0; }
    // At rest, and no ladybird in the air: a flying ladybird holds no counter, yet nothing should
    // go on under it before it strikes.
    bool AtRestAndLanded() const;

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

    // --- Level flow ----------------------------------------------------------------------
    // Stops every routine of the session and starts the level's: outcome, goal, limit, match
    // driver, hints, shuffle and weeds; shows the board.
    void StartSession(FieldTarget sessionType, Limitation limitationType);
    Routine TargetSession(std::function<bool()> goal);
    Routine MovesLimitation();
    Routine TimeLimitation();
    Routine BaseSession();
    // The match driver: a pass every 0.2 s while the level plays.
    Routine FindingSolutionsRoutine();
    // Leaves the out-of-moves page: back to the board, and the limitation goes on.
    void Continue();
    void AddExtraMoves();
    void AddExtraTime();
    void PlayNextLevel();
    void RestartLevel();
    Routine PlayLevelRoutine(int level);
    // Leaves the level in play and offers `level` (none: the map stays).
    Routine PlayLevelRoutine(std::shared_ptr<LevelProfile> level);
    void Quit();
    Routine QuitCoroutine();

    // --- Solutions -----------------------------------------------------------------------
    // Every line and square match on the board now.
    std::vector<Solution> FindSolutions();
    // Claims non-overlapping solutions, scores and destroys them, hits blockers and jelly and
    // creates the powerups their shapes earn.
    void MatchSolutions(std::vector<Solution> found);
    void AddSolution(Solution solution) { solutions.push_back(std::move(solution)); }

    // --- Move search ---------------------------------------------------------------------
    // Every swap that would match or mix, in search order.
    std::vector<Move> FindMoves();
    // Exchanges the chips of the move's two cells in place; a second call undoes it.
    static void AnalizSwap(const Move& move);

    // --- Mixing --------------------------------------------------------------------------
    // `a` travelled onto `b`: the mix rule of their types runs on its target chip.
    void MixChips(Chip* a, Chip* b);

    // --- End of level --------------------------------------------------------------------
    Routine BurnLastMovesToPowerups();
    Routine CollapseAllPowerups();
    // The longest one collapse sets powerups off, in game seconds.
    static constexpr double kCollapseSeconds = 30;
    std::vector<Chip*> FindPowerups();
    Routine YouWin();
    void ShowYouWinPopup();
    void ShowLosePopup();
    // The weeds' growth: one new weed per move in which no weed was hit.
    Routine IllnessRoutine();

    // --- Hints and shuffle ---------------------------------------------------------------
    // Flashes one possible match once the board has rested for 5 s, once per board state.
    Routine ShowingHintRoutine();
    // Looks for moves once per event after 1 s of rest, and shuffles a board without any.
    Routine ShuffleRoutine();
    // Flashes the chips of one possible match, picked at random, until the next event.
    void ShowHint();
    // Rearranges the board, with the board's shrink and wobble, until it has a move and no
    // ready-made match; `f` forces a rearrangement even when moves exist. After 101 attempts
    // the level ends as if its limit were spent: won if its goal is met, else lost.
    Routine Shuffle(bool f);
    // One random rearrangement of the chips of `slots`; sugar drops and blocked cells stay.
    void RawShuffle(const std::vector<Slot*>& slots);
    static constexpr int kShuffleAttempts = 101;
    // The attempts of the last shuffle (with those of the shuffles right before it that it
    // went on from) and the event it ended on.
    int shuffleRunAttempts = 0;
    int shuffleRunEvent = -1;

    // Raised just before the board of a decided level is removed, while it still stands
    // (headless runs read the final board here).
    static Notification<>& onFieldRemoving();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The shuffle holds the board (every gate shut) while it rearranges it; one that gave up
    // keeps holding it, and the goal takes its last look.
    enum class BoardShuffle { None, Rearranging, GaveUp };
    LevelPhase phase_ = LevelPhase::Idle;
    BoardShuffle shuffle_ = BoardShuffle::None;
    // The goal is met: at once a win when the limit is already spent.
    void ReachTarget();
    // The limit's routine is over: a win when the goal was met meanwhile.
    void SpendLimit();
    // The goal routine's last look, `met` or not.
    void EndGoalWatch(bool met);
    // The debug action's loss: whatever the goal, the level is lost.
    void FailLevel();

    // Starts a routine of the level in play, so that the end of the level can stop it.
    void StartLevelRoutine(Routine routine);
    // Stops the level's routines but the one that asks (the outcome routine).
    void StopLevelRoutines();
    // Hides the board with the camera and removes it.
    Routine RemoveFieldRoutine();
    Routine WaitForOutOfLimitOffer();
    std::vector<RoutineHandle> levelRoutines_;
    RoutineHandle baseSession_;
    std::array<int, 3> shownCounters_{-1, -1, -1};  // matching, gravity, animate
};

}  // namespace cf
