// The routines that run a level: the start, the goal and limit checks, the outcome, the match
// driver, and the operations by which pages continue, restart and quit a level.

#include <algorithm>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/utils.h"
#include "chips/block.h"
#include "chips/chip.h"
#include "chips/jelly.h"
#include "chips/sugar_chip.h"
#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/profile_assistant.h"
#include "session/animation_assistant.h"
#include "session/session_assistant.h"
#include "session/session_timings.h"
#include "ui/audio_assistant.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {

// A board scene (the lookahead's copies, board tests) plays a level without the interface: its
// pages and the game camera are the game scene's.
void ShowPage(const std::string& name) {
    if (UIAssistant* ui = UIAssistant::main()) ui->ShowPage(name);
}

bool PanelsAnimating() {
    return CPanel::uiAnimation() > 0;
}

bool AnyChipDestroying() {
    for (Chip* c : World::Current().FindAll<Chip>())
        if (c->destroying) return true;
    return false;
}

}  // namespace

void SessionAssistant::StartLevelRoutine(Routine routine) {
    levelRoutines_.push_back(StartRoutine(std::move(routine)));
}

void SessionAssistant::StopLevelRoutines() {
    std::vector<RoutineHandle> running = std::move(levelRoutines_);
    levelRoutines_.clear();
    for (const RoutineHandle& h : running)
        StopRoutine(h);
}

void SessionAssistant::ReachTarget() {
    if (phase_ == LevelPhase::Playing || phase_ == LevelPhase::OfferingMore)
        EnterPhase(LevelPhase::TargetReached);
    else if (phase_ == LevelPhase::OutOfLimit)
        EnterPhase(LevelPhase::Winning);
}

void SessionAssistant::SpendLimit() {
    if (LevelIsOver(phase_)) return;
    EnterPhase(phase_ == LevelPhase::TargetReached ? LevelPhase::Winning : LevelPhase::OutOfLimit);
}

void SessionAssistant::EndGoalWatch(bool met) {
    if (LevelIsOver(phase_)) return;
    EnterPhase(met || phase_ == LevelPhase::TargetReached ? LevelPhase::Winning
                                                          : LevelPhase::Losing);
}

void SessionAssistant::FailLevel() {
    if (BoardInPlay(phase_) && !LevelIsOver(phase_)) EnterPhase(LevelPhase::Losing);
}

void SessionAssistant::StartSession(FieldTarget sessionType, Limitation limitationType) {
    StopAllRoutines();
    levelRoutines_.clear();
    baseSession_ = {};
    EnterPhase(LevelPhase::Playing);
    shuffle_ = BoardShuffle::None;
    blockCountTotal = static_cast<int>(world().Count<Block>());
    const LevelProfile& level = LevelProfile::InPlay();

    switch (limitationType) {
        case Limitation::Time:
            StartLevelRoutine(TimeLimitation());
            break;
        case Limitation::Moves:
            StartLevelRoutine(MovesLimitation());
            break;
    }

    switch (sessionType) {
        case FieldTarget::None:
            StartLevelRoutine(TargetSession([] { return true; }));
            break;
        case FieldTarget::Jelly:
            jellyCountTotal = static_cast<int>(world().Count<Jelly>());
            StartLevelRoutine(TargetSession([] { return World::Current().Count<Jelly>() == 0; }));
            break;
        case FieldTarget::Block:
            StartLevelRoutine(TargetSession([] { return World::Current().Count<Block>() == 0; }));
            break;
        case FieldTarget::Color:
            for (int i = 0; i < static_cast<int>(level.countOfEachTargetCount.size()); ++i) {
                int colour = colorMask[i];
                if (colour >= 0 && colour < static_cast<int>(countOfEachTargetCount.size()))
                    countOfEachTargetCount[colour] = level.GetTargetCount(i);
            }
            StartLevelRoutine(TargetSession([this] {
                return std::none_of(countOfEachTargetCount.begin(), countOfEachTargetCount.end(),
                                    [](int n) { return n > 0; });
            }));
            break;
        case FieldTarget::SugarDrop:
            targetSugarDropsCount = 0;
            creatingSugarDropsCount = level.targetSugarDropsCount;
            StartLevelRoutine(TargetSession([this] {
                return targetSugarDropsCount >= LevelProfile::InPlay().targetSugarDropsCount &&
                       World::Current().Count<SugarChip>() == 0;
            }));
            break;
    }

    baseSession_ = StartRoutine(BaseSession());
    StartLevelRoutine(ShowingHintRoutine());
    StartLevelRoutine(ShuffleRoutine());
    StartLevelRoutine(FindingSolutionsRoutine());
    StartLevelRoutine(IllnessRoutine());

    if (GameCamera* camera = GameCamera::main()) camera->ShowField();
    ShowPage("Field");
}

Routine SessionAssistant::TargetSession(std::function<bool()> goal) {
    const LevelProfile& level = LevelProfile::InPlay();
    const int first = level.firstStarScore;
    // A score level plays on for the third star; a goal level ends once the goal is met.
    const int scoreTarget = level.target == FieldTarget::None ? level.thirdStarScore : first;
    while (!outOfLimit() && !(score >= scoreTarget && goal())) {
        co_await WaitSeconds(session_timing::kGoalCheck);
        if (GetResource() == 0 && score >= first && goal()) ReachTarget();
    }
    EndGoalWatch(score >= first && goal());
}

// Once the limit is spent: the board settles and every destruction ends, then the player is
// offered more moves or time unless the goal was reached meanwhile.
Routine SessionAssistant::WaitForOutOfLimitOffer() {
    for (;;) {
        do {
            co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kOfferRest);
        } while (AnyChipDestroying());
        if (reachedTheTarget()) co_return;
        // The pages take no change while a panel animates (the spoon's strike holds them): an
        // offer made then would never show, and the level would wait for its answer for ever.
        // Offer once the strike is over and the board has settled from it.
        if (!PanelsAnimating()) break;
        co_await WaitWhile(&PanelsAnimating);
    }
    ShowPage("NoMoreMoves");
    AudioAssistant::Shot("NoMoreMoves");
    EnterPhase(LevelPhase::OfferingMore);
    while (phase_ == LevelPhase::OfferingMore)
        co_await WaitSeconds(session_timing::kOfferPoll);
}

Routine SessionAssistant::MovesLimitation() {
    while (movesCount > 0) {
        co_await WaitSeconds(session_timing::kLimitTick);
        if (movesCount <= 0) co_await WaitForOutOfLimitOffer();
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kLimitEndRest);
    SpendLimit();
}

Routine SessionAssistant::TimeLimitation() {
    while (timeLeft > 0 && !LevelIsOver(phase_)) {
        // A paused or slowed game loses no time.
        if (Time::timeScale() == 1) timeLeft -= 1;
        timeLeft = std::max(timeLeft, 0.0f);
        if (timeLeft <= 5) AudioAssistant::Shot("TimeWarrning");
        co_await WaitSeconds(session_timing::kLimitTick);
        if (timeLeft <= 0) co_await WaitForOutOfLimitOffer();
    }
    co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kLimitEndRest);
    SpendLimit();  // over with time left only when the level already is
}

Routine SessionAssistant::RemoveFieldRoutine() {
    if (GameCamera* camera = GameCamera::main())
        co_await WaitForRoutine(camera->StartRoutine(camera->HideFieldRoutine()));
    onFieldRemoving().Raise();
    FieldAssistant::main()->RemoveField();
}

Routine SessionAssistant::BaseSession() {
    co_await WaitUntil([this] { return phase_ == LevelPhase::OutOfLimit || LevelIsOver(phase_); });
    if (phase_ == LevelPhase::Winning) {
        AnimationAssistant::main()->iteraction = false;
        co_await WaitSeconds(session_timing::kWinPause);
        ShowPage("TargetIsReached");
        AudioAssistant::Shot("TargetIsReached");
        co_await Utils::WaitFor([] { return !PanelsAnimating(); }, session_timing::kBannerRest);
        ShowPage("Field");
        co_await BurnLastMovesToPowerups();
        co_await Utils::WaitFor([this] { return CanIWait(); }, session_timing::kWinEndRest);
        StopLevelRoutines();
        co_await RemoveFieldRoutine();
        StartRoutine(YouWin());
    } else {
        EnterPhase(LevelPhase::Losing);
        StopLevelRoutines();
        co_await RemoveFieldRoutine();
        ShowLosePopup();
    }
}

Routine SessionAssistant::FindingSolutionsRoutine() {
    for (;;) {
        if (!isPlaying()) {
            co_await NextFrame();
            continue;
        }
        // Nothing is matched before the level's first movement; then a pass every 0.2 s.
        co_await Utils::WaitFor([this] { return lastMovementId > 0; }, session_timing::kMatchPass);
        std::vector<Solution> found = FindSolutions();
        if (!found.empty())
            MatchSolutions(std::move(found));
        else
            co_await Utils::WaitFor([this] { return CanIMatch(); }, session_timing::kMatchRetry);
    }
}

void SessionAssistant::Continue() {
    ShowPage("Field");
    if (phase_ == LevelPhase::OfferingMore) EnterPhase(LevelPhase::Playing);
}

void SessionAssistant::AddExtraMoves() {
    UserProfile* profile = ProfileAssistant::Profile();
    if (!isPlaying() || !profile || (*profile)[item::kMove] <= 0) return;
    (*profile)[item::kMove] -= 1;
    ItemCounter::RefreshAll();
    movesCount += 5;
    Continue();
}

void SessionAssistant::AddExtraTime() {
    UserProfile* profile = ProfileAssistant::Profile();
    if (!isPlaying() || !profile || (*profile)[item::kTime] <= 0) return;
    (*profile)[item::kTime] -= 1;
    ItemCounter::RefreshAll();
    timeLeft += 15;
    Continue();
}

void SessionAssistant::PlayNextLevel() {
    if (PanelsAnimating()) return;
    // The buttons of the pages that end a level or pause it: there is one in play. A level
    // played from its file (`play --level FILE`) is none of the campaign's and has no next one:
    // its next is the map.
    const LevelProfile& level = LevelProfile::InPlay();
    if (Level::Get(level.level).get() == &level)
        StartRoutine(PlayLevelRoutine(level.level + 1));
    else
        StartRoutine(PlayLevelRoutine(std::shared_ptr<LevelProfile>()));
}

void SessionAssistant::RestartLevel() {
    if (PanelsAnimating()) return;
    // The level in play itself: one from a file is in no registry, and looking it up by its
    // number left the player on the map.
    StartRoutine(PlayLevelRoutine(LevelProfile::main()));
}

Routine SessionAssistant::PlayLevelRoutine(int level) {
    return PlayLevelRoutine(Level::Get(level));
}

Routine SessionAssistant::PlayLevelRoutine(std::shared_ptr<LevelProfile> level) {
    co_await QuitCoroutine();
    while (PanelsAnimating())
        co_await NextFrame();
    Level::LoadLevel(std::move(level));  // none: the map stays
}

void SessionAssistant::Quit() {
    if (PanelsAnimating()) return;
    StopAllRoutines();
    levelRoutines_.clear();
    baseSession_ = {};
    StartRoutine(QuitCoroutine());
}

Routine SessionAssistant::QuitCoroutine() {
    // A level left midway is not decided afterwards: with the board gone, a goal such as "no
    // jelly left" would hold and the win would be recorded.
    StopLevelRoutines();
    StopRoutine(baseSession_);
    // A decided level stays decided; one left midway goes back to no level.
    if (BoardInPlay(phase_)) EnterPhase(LevelPhase::Idle);
    // A board scene has no game camera, nor a board to take away from it.
    GameCamera* camera = GameCamera::main();
    if (camera && camera->playing) {
        ShowPage("Field");
        co_await RemoveFieldRoutine();
        while (PanelsAnimating())
            co_await NextFrame();
    }
    Utils::waitingStatus() = "";
    ShowPage("Loading");
    while (PanelsAnimating())
        co_await NextFrame();
    co_await WaitSeconds(session_timing::kQuitPause);
    ShowPage("LevelList");
}

}  // namespace cf
