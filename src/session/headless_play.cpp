#include "session/headless_play.h"

#include <algorithm>
#include <utility>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "boosters/booster_button.h"
#include "boosters/booster_page_action.h"
#include "boosters/su_booster_button.h"
#include "chips/chip.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/headless/headless_runner.h"
#include "platform/plain_number.h"
#include "platform/random.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/store_catalogue.h"
#include "progress/user_profile.h"
#include "session/animation_assistant.h"
#include "session/control_assistant.h"
#include "session/goal_progress.h"
#include "session/run_summary.h"
#include "session/session_assistant.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace {

// Picks the bot's move: the highest value (the first on a tie), any with equal chance, or the
// judge's.
const Move* Choose(const std::vector<Move>& moves, const PlayOptions& options, Random& random) {
    const PlayOptions::Bot bot = options.bot;
    if (moves.empty()) return nullptr;
    if (bot == PlayOptions::Bot::Lookahead) {
        if (!options.judge) throw GameError("the lookahead bot plays without its judge");
        return &moves.at(options.judge(moves, options.botSeed));
    }
    if (bot == PlayOptions::Bot::Random)
        return &moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size()) - 1))];
    const Move* best = &moves.front();
    for (const Move& m : moves)
        if (m.potencial > best->potencial) best = &m;
    return best;
}

// The session takes player swaps now: the level plays, is not won and has moves or time left.
bool AcceptsSwaps(const SessionAssistant& s, const LevelProfile& level) {
    if (!s.isPlaying() || !Require(AnimationAssistant::main(), "AnimationAssistant").iteraction)
        return false;
    return level.limitation == Limitation::Time ? s.timeLeft > 0 : s.movesCount > 0;
}

}  // namespace

Side Towards(const Move& m) {
    if (m.toX > m.fromX) return Side::Right;
    if (m.toX < m.fromX) return Side::Left;
    return m.toY > m.fromY ? Side::Top : Side::Bottom;
}

const char* PlayEndName(PlayEnd end) {
    switch (end) {
        case PlayEnd::Won:
            return "won";
        case PlayEnd::Lost:
            return "lost";
        case PlayEnd::Playing:
            break;
    }
    return "playing";
}

const char* BotName(PlayOptions::Bot bot) {
    switch (bot) {
        case PlayOptions::Bot::None:
            return "";
        case PlayOptions::Bot::Greedy:
            return "greedy";
        case PlayOptions::Bot::Random:
            return "random";
        case PlayOptions::Bot::Lookahead:
            return "lookahead";
    }
    return "";
}

std::optional<PlayOptions::Bot> BotByName(const std::string& name) {
    for (PlayOptions::Bot bot : {PlayOptions::Bot::None, PlayOptions::Bot::Greedy,
                                 PlayOptions::Bot::Random, PlayOptions::Bot::Lookahead})
        if (name == BotName(bot)) return bot;
    return std::nullopt;
}

MoveMaker::MoveMaker(PlayOptions options, std::shared_ptr<LevelProfile> level)
    : options_(std::move(options)), level_(std::move(level)), random_(options_.botSeed) {
    if (options_.recordsPlayer && options_.onMove) ListenToPlayer();
}

void MoveMaker::ListenToPlayer() {
    // Inside a frame: a replay makes the move before that frame, at the count before it.
    auto before = [] { return Time::frameCount() - 1; };
    // First, so that the chip is still in the slot the swipe started from.
    ControlAssistant::swap().SubscribeFirst(listener_, [this, before](Chip* chip, Side side) {
        const Slot* slot = chip ? chip->slot() : nullptr;
        if (making_ || !slot) return;
        SessionAssistant* s = SessionAssistant::main();
        pending_ = Pending{s->swapEvent, s->movesCount};  // refused or not, as a scripted one
        TellPlayerMove(before(), PlayOptions::Swap{slot->x, slot->y, side});
    });
    BoosterButton::onPress().Subscribe(listener_, [this, before](const std::string& item) {
        if (const auto kind = BoosterKindOf(item))
            TellPlayerMove(before(), BoosterStep{BoosterStep::Kind::Press, BoosterUse{*kind}});
    });
    BoosterPageAction::onTarget().Subscribe(
        listener_, [this](const BoosterUse& target, long long inputFrame) {
            TellPlayerMove(inputFrame - 1, BoosterStep{BoosterStep::Kind::Target, target});
        });
    BoosterPageAction::onLeft().Subscribe(listener_, [this, before](const std::string& item) {
        if (const auto kind = BoosterKindOf(item))
            TellPlayerMove(before(), BoosterStep{BoosterStep::Kind::Close, BoosterUse{*kind}});
    });
    // Game time stands still on these pages, and what the store sells changes the play.
    UIAssistant::onShowPage().Subscribe(listener_, [this, before](const std::string& page) {
        if ((page != "Store" && page != "Pause") || !options_.onUnkept) return;
        // Before the play the frames are not counted yet; after it nothing is left to replay.
        const SessionAssistant* s = SessionAssistant::main();
        if (making_ || !firstPlayingFrame_ || (s && s->levelDecided())) return;
        options_.onUnkept(before() - *firstPlayingFrame_,
                          page == "Store" ? "the store was opened" : "the pause page was shown");
    });
}

void MoveMaker::TellPlayerMove(long long frameBefore, const PlayOptions::Scripted& move) {
    // A booster use of the script's makes the same presses and taps the player would.
    if (making_ || booster_ || !firstPlayingFrame_) return;
    ++movesMade_;
    options_.onMove(frameBefore - *firstPlayingFrame_, move);
}

MoveMaker::~MoveMaker() = default;

bool MoveMaker::MovesLeft() const {
    return booster_ || scripted_ < options_.script.size() ||
           (options_.bot != PlayOptions::Bot::None &&
            (options_.botMoves == 0 || botMade_ < options_.botMoves));
}

void MoveMaker::BeforeFrame(float frameSeconds) {
    if (!level_) return;
    SessionAssistant* s = &Require(SessionAssistant::main(), "SessionAssistant");
    if (std::exchange(releaseMouse_, false)) World::Current().input().ReleaseMouse(0);
    if (s->wait()) s->Continue();  // no extra moves or time are bought
    // Ladybirds in the air hold no counter; a play waits for them to land all the same.
    // Nor is a booster at work (a player's own, or a replayed one) a board at rest.
    rest_ = s->AtRestAndLanded() && !BoosterAtWork() ? rest_ + frameSeconds : 0;
    if (Rested()) Settle();
    if (booster_) {
        if (booster_->Step()) booster_.reset();
        rest_ = 0;
        return;
    }
    if (!firstPlayingFrame_ && s->isPlaying()) firstPlayingFrame_ = Time::frameCount();
    if (!options_.scriptFrames.empty()) {
        // A replay: each move at its frame, as it was made (a player's press and tap may share
        // one).
        while (!booster_ && scripted_ < options_.script.size() && firstPlayingFrame_ &&
               Time::frameCount() - *firstPlayingFrame_ == options_.scriptFrames.at(scripted_)) {
            rest_ = 0;
            MakeScripted();
        }
        return;
    }
    if (!Rested() || !MovesLeft() || !AcceptsSwaps(*s, *level_)) return;
    rest_ = 0;
    if (scripted_ < options_.script.size()) {
        MakeScripted();
        return;
    }
    std::vector<Move> moves = s->FindMoves();
    const Move* m = Choose(moves, options_, random_);
    // A board without moves: the game's shuffle mends it (or ends the level); try again once the
    // board has rested anew. Giving up here left such a play undecided until its time bound.
    if (!m) return;
    ++botMade_;
    ++movesMade_;
    const PlayOptions::Swap swap{m->fromX, m->fromY, Towards(*m)};
    if (options_.onMove) options_.onMove(Time::frameCount() - firstPlayingFrame_.value_or(0), swap);
    Swap(Slot::GetSlot(swap.x, swap.y), swap.side);
}

void MoveMaker::MakeScripted() {
    const PlayOptions::Scripted& next = options_.script[scripted_++];
    ++movesMade_;
    const long long frame = Time::frameCount() - firstPlayingFrame_.value_or(0);
    if (options_.onMove) options_.onMove(frame, next);
    if (const auto* use = std::get_if<BoosterUse>(&next)) {
        booster_ = std::make_unique<BoosterUseDriver>(*use);
        if (booster_->Step()) booster_.reset();
        return;
    }
    if (const auto* step = std::get_if<BoosterStep>(&next)) {
        making_ = true;
        step->Make("the replay's move at frame " + std::to_string(frame) + " (" +
                   BoosterStepName(step->kind) + " " + step->ToText() + ")");
        making_ = false;
        releaseMouse_ = step->pressesMouse();
        return;
    }
    const auto& swap = std::get<PlayOptions::Swap>(next);
    // A cell without a slot (a hole in the board) refuses the swap as it would a swipe.
    Swap(Slot::GetSlot(swap.x, swap.y), swap.side);
}

void MoveMaker::Swap(Slot* from, Side side) {
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    pending_ = Pending{s.swapEvent, s.movesCount};
    making_ = true;
    if (from) ControlAssistant::RequestSwap(from->GetChip(), side);
    making_ = false;
}

void MoveMaker::Settle() {
    if (!pending_) return;
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    if (s.swapEvent == pending_->swapEvent && s.movesCount == pending_->movesCount) ++refused_;
    pending_.reset();
}

std::function<bool()> HoldFirstStart(World& world) {
    WorldScope scope(world);
    auto over = std::make_shared<bool>(world.prefs().GetInt("FirstPass", 0) == 1);
    ProfileAssistant::links().startFirstLevel = [over] { *over = true; };
    return [over] { return *over && ProfileAssistant::Profile() != nullptr; };
}

namespace {

std::string KnownItems(const StoreCatalogue& catalogue) {
    std::string known;
    for (const ItemInfo& item : catalogue.items)
        known += (known.empty() ? "" : ", ") + item.id;
    return known;
}

bool Known(const StoreCatalogue& catalogue, const std::string& id) {
    for (const ItemInfo& item : catalogue.items)
        if (item.id == id) return true;
    return false;
}

}  // namespace

void CheckInventoryOptions(const PlayOptions& options) {
    const StoreCatalogue& catalogue = WorldStoreCatalogue(World::Current());
    for (const auto& [id, count] : options.give) {
        if (!Known(catalogue, id))
            throw GameError("--give " + id + "=" + std::to_string(count) + ": no item '" + id +
                            "' in the store (known items: " + KnownItems(catalogue) + ")");
        if (count < 0)
            throw GameError("--give " + id + "=" + std::to_string(count) +
                            ": a count is never below 0");
    }
    for (const std::string& id : options.equip) {
        if (!SUBoosterButton::DispenserOf(id))
            throw GameError("--equip " + id + ": '" + id +
                            "' is no start-up booster (bombs, rainbow, ladybird)");
        int given = 0;
        for (const auto& [gid, count] : options.give)
            if (gid == id) given += count;
        if (given <= 0)
            throw GameError("--equip " + id + ": no " + id + " in the inventory; add --give " + id +
                            "=N");
    }
}

void ApplyInventoryOptions(const PlayOptions& options) {
    CheckInventoryOptions(options);
    UserProfile* profile = ProfileAssistant::Profile();
    if (!profile) throw GameError("no profile to give the items to");
    for (const auto& [id, count] : options.give)
        (*profile)[id] += count;
    for (const std::string& id : options.equip)
        SUBoosterButton::Equip(id);
}

PlayOutcome PlayHeadless(World& world, std::shared_ptr<LevelProfile> level,
                         const PlayOptions& options) {
    WorldScope scope(world);
    if (!level) throw GameError("no level to play");
    HeadlessRunner runner(world);
    PlayOutcome out;
    const double start = world.clock().time;
    auto left = [&] { return options.maxSeconds - static_cast<float>(world.clock().time - start); };
    auto add = [&](const HeadlessRun& r) { out.frames += r.frames; };

    // The scene's first frames: the profile is read and the first start gives it its lives.
    // The level asked for is played, not the first start's level 1.
    const std::function<bool()> ready = HoldFirstStart(world);
    add(runner.Run(std::min(left(), 10.0f), ready));
    if (!ready()) throw GameError("the profile was not ready within 10 game seconds");
    ApplyInventoryOptions(options);

    MoveMaker mover(options, level);
    // What the level shows when its board goes, for the summary of a decided level.
    nlohmann::ordered_json finalBoard;
    bool removed = false;
    bool reached = false;
    const Object listener;  // the play listens while it lasts
    SessionAssistant::onFieldRemoving().Subscribe(listener, [&] {
        // Raised by the session itself.
        const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
        reached = s.reachedTheTarget();
        mover.Settle();
        finalBoard = RunSummary(level->level, reached ? "won" : "lost", mover.refusedSwaps());
        out.progress = GoalProgress(*level);
        out.score = s.score;
        removed = true;
    });

    LevelProfile::main() = level;
    FieldAssistant* field = FieldAssistant::main();
    SessionAssistant* session = SessionAssistant::main();
    if (!field || !session) throw GameError("the game scene has no field or session");
    RoutineHandle starting = field->StartRoutine(field->StartLevelRoutine());
    add(runner.Run(left(), [&] { return starting.done(); }));
    if (!starting.done())
        throw GameError("the board was not built within " + PlainNumber(options.maxSeconds) +
                        " game seconds");

    bool goalSeen = false;
    bool playerBusy = static_cast<bool>(options.player);
    runner.beforeFrame = [&](World& w) {
        // The player's input first, as the window gathers it before the frame's moves.
        if (options.player) playerBusy = options.player(w);
        // What was left of the limit when the goal was met, before the win turns it into
        // powerups.
        if (!goalSeen && session->reachedTheTarget()) {
            goalSeen = true;
            out.leftAtGoal = level->limitation == Limitation::Time
                                 ? session->timeLeft
                                 : static_cast<float>(session->movesCount);
        }
        mover.BeforeFrame(w.fixedStep);
    };

    auto decided = [&] { return removed && session->levelDecided(); };
    HeadlessRun played = runner.Run(left(), [&] {
        if (decided()) return true;
        if (options.untilEnd) return false;
        return !mover.MovesLeft() && mover.Rested() && !playerBusy;
    });
    add(played);
    out.gameSeconds = world.clock().time - start;
    out.movesMade = mover.movesMade();
    out.scriptedUnmade = mover.scriptedLeft();

    if (decided()) {
        out.result = reached ? PlayEnd::Won : PlayEnd::Lost;
        out.summary = finalBoard;
        const SessionAssistant* s = SessionAssistant::main();
        out.stillActive = s->matching + s->gravity + s->animate;
    } else {
        out.result = PlayEnd::Playing;
        if (mover.Rested()) mover.Settle();  // else the time bound came in the middle of a swap
        out.summary = RunSummary(level->level, PlayEndName(out.result), mover.refusedSwaps());
        out.progress = GoalProgress(*level);
        out.score = SessionAssistant::main()->score;
    }
    out.tally = PlayTally::Current();
    out.summary["inventory"] = InventorySummary();
    return out;
}

}  // namespace cf
