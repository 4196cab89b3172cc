#include "session/headless_play.h"

#include <algorithm>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "chips/ladybird.h"
#include "platform/errors.h"
#include "platform/headless/headless_runner.h"
#include "platform/random.h"
#include "platform/world.h"
#include "progress/live_system_assistant.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile.h"
#include "session/animation_assistant.h"
#include "session/control_assistant.h"
#include "session/run_summary.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

Side Towards(const Move& m) {
    if (m.toX > m.fromX) return Side::Right;
    if (m.toX < m.fromX) return Side::Left;
    return m.toY > m.fromY ? Side::Top : Side::Bottom;
}

// Picks the bot's move: the highest value (the first on a tie), or any with equal chance.
const Move* Choose(const std::vector<Move>& moves, PlayOptions::Bot bot, Random& random) {
    if (moves.empty()) return nullptr;
    if (bot == PlayOptions::Bot::Random)
        return &moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size()) - 1))];
    const Move* best = &moves.front();
    for (const Move& m : moves)
        if (m.potencial > best->potencial) best = &m;
    return best;
}

// The session takes player swaps now: the level plays, is not won and has moves or time left.
bool AcceptsSwaps(const SessionAssistant& s, const LevelProfile& level) {
    AnimationAssistant* a = AnimationAssistant::main();
    if (!s.isPlaying || !a || !a->iteraction) return false;
    return level.limitation == Limitation::Time ? s.timeLeft > 0 : s.movesCount > 0;
}

}  // namespace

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
    ProfileAssistant::links().startFirstLevel = nullptr;
    add(runner.Run(std::min(left(), 10.0f), [] {
        UserProfile* p = ProfileAssistant::Profile();
        return p && (*p)["live"] >= LiveSystemAssistant::lives_limit;
    }));
    if (UserProfile* p = ProfileAssistant::Profile())
        (*p)["live"] = LiveSystemAssistant::lives_limit;

    // What the level shows when its board goes, for the summary of a decided level.
    nlohmann::ordered_json finalBoard;
    bool removed = false;
    bool reached = false;
    SessionAssistant::onFieldRemoving() = [&] {
        SessionAssistant* s = SessionAssistant::main();
        reached = s && s->reachedTheTarget;
        finalBoard = RunSummary(level->level, reached ? "won" : "lost");
        removed = true;
    };
    struct Unhook {
        ~Unhook() { SessionAssistant::onFieldRemoving() = nullptr; }
    } unhook;

    LevelProfile::main() = level;
    FieldAssistant* field = FieldAssistant::main();
    SessionAssistant* session = SessionAssistant::main();
    if (!field || !session) throw GameError("the game scene has no field or session");
    RoutineHandle starting = field->StartRoutine(field->StartLevelRoutine());
    add(runner.Run(left(), [&] { return starting.done(); }));
    if (!starting.done())
        throw GameError("the board was not built within " + std::to_string(options.maxSeconds) +
                        " game seconds");

    Random botRandom(options.botSeed);
    size_t scripted = 0;
    int botMade = 0;
    bool botDone = options.bot == PlayOptions::Bot::None;
    float rest = 0;
    auto movesLeft = [&] {
        return scripted < options.swaps.size() ||
               (!botDone && (options.botMoves == 0 || botMade < options.botMoves));
    };

    runner.beforeFrame = [&](World&) {
        SessionAssistant* s = SessionAssistant::main();
        if (!s) return;
        if (s->wait) s->Continue();  // no extra moves or time are bought
        // Ladybirds in the air hold no counter; a run waits for them to land all the same.
        rest = s->CanIWait() && Ladybird::InFlight() == 0 ? rest + world.fixedStep : 0;
        if (!(rest > kRestSeconds) || !movesLeft() || !AcceptsSwaps(*s, *level)) return;
        rest = 0;
        if (scripted < options.swaps.size()) {
            const PlayOptions::Swap& swap = options.swaps[scripted++];
            if (Slot* slot = Slot::GetSlot(swap.x, swap.y))
                ControlAssistant::RequestSwap(slot->GetChip(), swap.side);
            ++out.movesMade;
            return;
        }
        std::vector<Move> moves = s->FindMoves();
        const Move* m = Choose(moves, options.bot, botRandom);
        if (!m) {
            botDone = true;  // a board without moves: the bot has nothing to play
            return;
        }
        ++botMade;
        ++out.movesMade;
        if (Slot* slot = Slot::GetSlot(m->fromX, m->fromY))
            ControlAssistant::RequestSwap(slot->GetChip(), Towards(*m));
    };

    auto decided = [&] {
        SessionAssistant* s = SessionAssistant::main();
        return removed && s && s->levelDecided;
    };
    HeadlessRun played = runner.Run(left(), [&] {
        if (decided()) return true;
        if (options.untilEnd) return false;
        return !movesLeft() && rest > kRestSeconds;
    });
    add(played);
    out.gameSeconds = world.clock().time - start;

    if (decided()) {
        out.result = reached ? "won" : "lost";
        out.summary = finalBoard;
    } else {
        out.result = "playing";
        out.summary = RunSummary(level->level, out.result);
    }
    return out;
}

}  // namespace cf
