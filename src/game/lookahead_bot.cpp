/*
 * Picks a bot's move by trying candidates on throwaway worlds. TakeState reads the board of the
 * current world into plain values, CopyOfBoard builds a second world from them, and Lookahead
 * makes one candidate move on each such copy and compares the results. Slots, the level profile
 * and the session are reached through static lookups, so which world is current decides what each
 * call sees: the state is read before the scope switches to the copy, and the copy is built,
 * played and torn down inside such a scope.
 */
#include "game/lookahead_bot.h"

#include <algorithm>
#include <numeric>

#include "board/board_setup.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/block.h"
#include "chips/branch.h"
#include "chips/chip.h"
#include "chips/jelly.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "chips/weed.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "platform/headless/headless_runner.h"
#include "platform/world.h"
#include "session/control_assistant.h"
#include "session/goal_progress.h"
#include "session/move_search.h"
#include "session/session_assistant.h"
#include "session/session_rules.h"
#include "session/session_setup.h"

namespace cf {

namespace {

// What a cell holds, as far as a copy of the board needs it.
struct CellState {
    enum class Kind { None, Plain, Stone, Sugar, Powerup } kind = Kind::None;
    int x = 0, y = 0;
    int id = 0;           // the chip's colour id (plain chips and coloured powerups)
    std::string powerup;  // the powerup's name
};

// The board in play and the session's counters: all a copy is built from.
struct BoardState {
    // The played level with its slots, blocks and jelly overwritten by what is on the board now,
    // and its chips and powerups blanked.
    LevelProfile level;
    std::vector<CellState> chips;
    int movesCount = 0, score = 0, eventCount = 0, lastMovementId = 0;
    float timeLeft = 0;
    std::array<int, 6> targets{}, colorMask{};
    int sugarDelivered = 0, sugarToCreate = 0, jellyTotal = 0, blockTotal = 0;
};

// The number a level profile uses for a block: 1 to 3 for the layers of a Block, 4 for Weed, 5 for
// Branch. No block, or one of another kind, gives 0.
int BlockCode(const BlockInterface* b) {
    if (!b) return 0;
    if (auto* block = dynamic_cast<const Block*>(b)) return std::clamp(block->level, 1, 3);
    if (dynamic_cast<const Weed*>(b)) return 4;
    if (dynamic_cast<const Branch*>(b)) return 5;
    return 0;
}

// Reads through Slot::GetSlot, so the world holding the board must be current. The result owns its
// data and stays usable after the current world changes.
BoardState TakeState(const LevelProfile& level, const SessionAssistant& s) {
    BoardState state;
    state.level = level;
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y) {
            // Profile rows run opposite to slot y: with a height of 9, y = 0 is row 8 and y = 8 is
            // row 0.
            const int row = level.height - 1 - y;
            // The copy's chips are put in after it is built; its cells start empty.
            state.level.SetChip(x, row, -1);
            state.level.SetPowerup(x, row, 0);
            Slot* slot = Slot::GetSlot(x, y);
            state.level.SetSlot(x, row, slot != nullptr);
            if (!slot) continue;
            state.level.SetBlock(x, row, BlockCode(slot->block.get()));
            state.level.SetJelly(x, row, slot->jelly ? std::clamp(slot->jelly->level, 0, 2) : 0);
            const Chip* c = slot->GetChip();
            if (!c) continue;
            // Starts as Plain; the component tests below change the kind. A chip that is neither
            // stone, sugar nor simple is taken for a powerup, and its chipType becomes the name
            // PutChip builds it by.
            CellState cell{CellState::Kind::Plain, x, y, c->id, ""};
            if (c->GetComponent<StoneChip>())
                cell.kind = CellState::Kind::Stone;
            else if (c->GetComponent<SugarChip>())
                cell.kind = CellState::Kind::Sugar;
            else if (!c->GetComponent<SimpleChip>()) {
                cell.kind = CellState::Kind::Powerup;
                cell.powerup = c->chipType;
            }
            state.chips.push_back(cell);
        }
    state.movesCount = s.movesCount;
    state.score = s.score;
    state.eventCount = s.eventCount;
    state.lastMovementId = s.lastMovementId;
    state.timeLeft = s.timeLeft;
    state.targets = s.countOfEachTargetCount;
    state.colorMask = s.colorMask;
    state.sugarDelivered = s.targetSugarDropsCount;
    state.sugarToCreate = s.creatingSugarDropsCount;
    state.jellyTotal = s.jellyCountTotal;
    state.blockTotal = s.blockCountTotal;
    return state;
}

// Makes one chip in the current world, which must already have its slots. A cell without a slot is
// passed over, as is a chip the field does not return.
void PutChip(FieldAssistant& field, const CellState& cell) {
    Slot* slot = Slot::GetSlot(cell.x, cell.y);
    if (!slot) return;
    const Vec3 at = slot->gameObject().position();
    Chip* c = nullptr;
    switch (cell.kind) {
        case CellState::Kind::None:
            return;
        case CellState::Kind::Plain:
            // A wild chip is asked for as colour 0 and gets its real id on the next line, so the
            // wild id never goes through GetNewSimpleChip.
            c = field.GetNewSimpleChip(cell.x, cell.y, at, cell.id == Chip::wildId ? 0 : cell.id);
            if (c) c->id = cell.id;
            break;
        case CellState::Kind::Stone:
            c = field.GetNewStone(cell.x, cell.y, at);
            break;
        case CellState::Kind::Sugar:
            c = field.GetSugarChip(cell.x, cell.y, at);
            break;
        case CellState::Kind::Powerup:
            c = field.GetNewBomb(cell.x, cell.y, cell.powerup, at, cell.id);
            break;
    }
    if (!c) return;
    // At rest in its slot, as it was on the board copied.
    c->gameObject().SetPosition(at);
    c->move = false;
    c->velocity = 0;
    c->SetGravity(false);
}

}  // namespace

std::unique_ptr<World> CopyOfBoard(uint64_t seed, float maxSeconds) {
    World& original = World::Current();
    const std::shared_ptr<LevelProfile> played = LevelProfile::main();
    const SessionAssistant* session = SessionAssistant::main();
    if (!played || !session) throw GameError("there is no board in play to copy");
    // Must come before the WorldScope below: from there on the static lookups lead to the copy,
    // whose board does not exist yet.
    const BoardState state = TakeState(*played, *session);

    auto copy = std::make_unique<World>(seed);
    RegisterGameTypes(*copy);
    WorldScope scope(*copy);
    copy->content().CopyTemplates(original.content());
    copy->Get<SessionRules>() = original.Get<SessionRules>();
    BuildBoardScene(*copy);

    // The copy gets its own profile object, so changes to it do not reach the played one. It is
    // set before CreateField runs, because it carries the slots, blocks and jelly to build.
    LevelProfile::main() = std::make_shared<LevelProfile>(state.level);
    SessionAssistant::Reset();
    FieldAssistant* field = FieldAssistant::main();
    SessionAssistant* s = SessionAssistant::main();
    HeadlessRunner runner(*copy);
    RoutineHandle built = field->StartRoutine(field->CreateField());
    // Building is a routine that needs frames, so the copy is run until it is done or the time is
    // up. A half-built field is refused, since chips are then put into its slots.
    runner.Run(maxSeconds, [&] { return built.done(); });
    if (!built.done()) throw GameError("a copy of the board was not built");
    for (const CellState& cell : state.chips)
        PutChip(*field, cell);

    // Counters are written after the reset and the build, so these values stand over whatever
    // those steps left in the session.
    s->movesCount = state.movesCount;
    s->timeLeft = state.timeLeft;
    s->score = state.score;
    s->eventCount = state.eventCount;
    // At least 1 on the copy, even where the board in play still has 0.
    s->lastMovementId = std::max(state.lastMovementId, 1);
    s->countOfEachTargetCount = state.targets;
    s->colorMask = state.colorMask;
    s->targetSugarDropsCount = state.sugarDelivered;
    s->creatingSugarDropsCount = state.sugarToCreate;
    s->jellyCountTotal = state.jellyTotal;
    s->blockCountTotal = state.blockTotal;
    s->firstChipGeneration = false;
    // Only the match driver: the copy has no end, no hint and no shuffle of its own.
    s->EnterPhase(LevelPhase::Playing);
    s->StartRoutine(s->FindingSolutionsRoutine());
    return copy;
}

namespace {

// A copy that has rested this long after its move has settled what the move did.
constexpr float kSettledSeconds = 0.2f;

// What a move led to on its copy: less goal left is better, then more score.
struct Outcome {
    double workLeft = 0;
    int score = 0;
};

// Made anew for each decision, while the played world is current, since the constructor reads that
// world's session.
class Lookahead {
  public:
    Lookahead(uint64_t seed, LookaheadSettings settings) : settings_(settings) {
        // Every candidate of a decision meets the same new chips: one seed per decision, from
        // the play's seed and how far the play has come.
        const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
        // Unsigned arithmetic wraps, which is harmless for a seed. With 7 events and 12 moves,
        // 7000021 + 12 is added to the scaled play seed; a negative move count adds 0.
        seed_ = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(s.eventCount) * 1000003u +
                static_cast<uint64_t>(std::max(s.movesCount, 0));
    }

    // Returns an index into `moves` as given, not into the sorted order. `moves` must not be
    // empty, because the first entry of the order is read unconditionally.
    size_t Judge(const std::vector<Move>& moves) {
        // The moves worth playing out: the highest-valued, the first of equals first.
        std::vector<size_t> order(moves.size());
        // Sorts indices rather than moves, so the answer still fits the caller's list. Values 5,
        // 9, 9, 2 give the order 1, 2, 0, 3, and with two candidates only moves 1 and 2 are played
        // out. A setting below 1 still plays one.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return moves[a].potencial > moves[b].potencial;
        });
        order.resize(
            std::min(order.size(), static_cast<size_t>(std::max(settings_.candidates, 1))));

        size_t best = order.front();
        Outcome bestOutcome{};
        bool any = false;
        for (size_t i : order) {
            const Outcome o = PlayOut(moves[i]);
            // With outcomes (work 3, score 100), (2, 40) and (2, 60), the third wins. A full tie
            // keeps the earlier candidate, which is the one valued at least as high.
            if (!any || o.workLeft < bestOutcome.workLeft ||
                (o.workLeft == bestOutcome.workLeft && o.score > bestOutcome.score)) {
                best = i;
                bestOutcome = o;
                any = true;
            }
        }
        return best;
    }

  private:
    // Each candidate gets a new copy, so no move sees what another did. The horizon bounds
    // building the copy and playing the move separately.
    Outcome PlayOut(const Move& move) {
        std::unique_ptr<World> copy = CopyOfBoard(seed_, settings_.horizonSeconds);

        // The scope inside CopyOfBoard ended with that call, so the copy has to be made current
        // again before its slots and session are looked up.
        WorldScope scope(*copy);
        SessionAssistant* s = SessionAssistant::main();
        HeadlessRunner runner(*copy);
        Slot* from = Slot::GetSlot(move.fromX, move.fromY);
        // The chip is looked up by the move's coordinates on the copy, as chips of the played
        // board belong to another world.
        if (from) ControlAssistant::RequestSwap(from->GetChip(), Towards(move));
        float rest = 0;
        runner.beforeFrame = [&](World& w) {
            // Only unbroken rest counts: one frame of movement, such as a cascade starting, sets
            // it back to 0. With a step of 0.03 s, the seventh restful frame in a row (0.21)
            // passes the 0.2 bound.
            rest = s->AtRestAndLanded() ? rest + w.fixedStep : 0;
        };
        // A copy still moving at the horizon is not an error; it is judged by its goal and score
        // at that moment.
        runner.Run(settings_.horizonSeconds, [&] { return rest > kSettledSeconds; });
        const Outcome outcome{GoalWorkLeft(*LevelProfile::main()), s->score};
        copy.reset();  // torn down while it is the current world
        return outcome;
    }

    LookaheadSettings settings_;
    uint64_t seed_ = 0;
};

}  // namespace

MoveJudge LookaheadJudge(LookaheadSettings settings) {
    // Settings are captured by value, so the judge does not depend on the caller's object. A new
    // Lookahead per call gives every decision a seed from the current counters.
    return [settings](const std::vector<Move>& moves, uint64_t seed) {
        return Lookahead(seed, settings).Judge(moves);
    };
}

}  // namespace cf
