#pragma once
// Plays a level without a window: scripted swaps and bots, each move made once the board is at
// rest, the out-of-moves offer declined at once, on a fresh profile in memory. `chipfall run`,
// the tests and the benchmarks play through here.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "board/side.h"
#include "boosters/booster_use.h"
#include "platform/object.h"
#include "platform/random.h"
#include "session/play_tally.h"

namespace cf {

class LevelProfile;
class Slot;
class World;
struct Move;

// Picks one of the board's moves (its index) for a bot whose judgement lives above the session:
// the lookahead bot (game/lookahead_bot.h). Called with the play's world current and the bot's
// seed.
using MoveJudge = std::function<size_t(const std::vector<Move>& moves, uint64_t seed)>;

struct PlayOptions {
    struct Swap {
        int x = 0, y = 0;  // board coordinates, (0, 0) bottom-left
        Side side = Side::Top;
    };
    // A scripted move: a swap, a booster used as a player uses it, or one step of a player's
    // booster use as a replay of a play in the window keeps it.
    using Scripted = std::variant<Swap, BoosterUse, BoosterStep>;
    enum class Bot { None, Greedy, Random, Lookahead };

    std::vector<Scripted> script;  // made first, in order
    Bot bot = Bot::None;
    int botMoves = 0;        // 0: the bot plays until the level is decided
    bool untilEnd = false;   // else: stop at rest after the last move
    float maxSeconds = 600;  // game time
    uint64_t botSeed = 1;    // the random bot's own draws
    MoveJudge judge;         // the lookahead bot's
    // A replay: the script's moves are made at these frames (counted from the first frame in
    // which the session plays) rather than when the board rests; one frame per move.
    std::vector<long long> scriptFrames;
    // Told of every move as it is made, with its frame counted as above: what a replay keeps.
    std::function<void(long long frame, const Scripted& move)> onMove;
    // The player's own moves (swipes, and the presses, targets and closes of boosters) are told
    // to onMove too, as the game takes them: a play in the window, or under `player`.
    bool recordsPlayer = false;
    // Under recordsPlayer: told of what the player did that a replay does not make again (the
    // store opened, the pause page shown), with its frame counted as above. A replay of such a
    // play would go on without it.
    std::function<void(long long frame, const std::string& what)> onUnkept;
    // A player's hands for a headless play (the tests): called before every frame to feed the
    // input as a person would; the play is not over while it returns true.
    std::function<bool(World&)> player;
    // Added to the fresh profile before the level starts: items of the store's catalogue.
    std::vector<std::pair<std::string, int>> give;
    // Start-up boosters put into the bag before the level starts, as the level popup's toggles
    // would; each must be owned.
    std::vector<std::string> equip;
};

// The side the move's first cell swaps towards.
Side Towards(const Move& m);

// "greedy", "random" ("" for none), and back; nullopt for a name no bot has.
const char* BotName(PlayOptions::Bot bot);
std::optional<PlayOptions::Bot> BotByName(const std::string& name);
// Gives the play's items and equips its start-up boosters on the profile in play. A GameError
// names an item the store does not know (listing those it does), a start-up booster that is no
// such booster, or one equipped without being owned.
void ApplyInventoryOptions(const PlayOptions& options);
// The same checks, without a profile (what --give adds counts as owned).
void CheckInventoryOptions(const PlayOptions& options);

// How a headless play ended: still in play (stopped at rest, or by the bound), won or lost.
enum class PlayEnd { Playing, Won, Lost };
// "playing", "won" or "lost": the run summary's words.
const char* PlayEndName(PlayEnd end);

struct PlayOutcome {
    PlayEnd result = PlayEnd::Playing;
    nlohmann::ordered_json summary;
    long long frames = 0;
    double gameSeconds = 0;
    int movesMade = 0;
    // Scripted moves the level was decided before: a play makes them only while the level plays
    // and has moves or time left.
    size_t scriptedUnmade = 0;
    // The same play as typed figures, for the simulator.
    int score = 0;
    float leftAtGoal = 0;  // moves or seconds left when the goal was reached; 0 without it
    double progress = 0;   // towards the goal when the level was decided (or the play stopped)
    PlayTally tally;
    // The session's activity counters (chips being destroyed, moving, swaps animating) when a
    // decided play ended: anything but 0 is an activity that never finished.
    int stillActive = 0;
};

// The board has been at rest (CanIWait) for this long before a move is made.
constexpr float kRestSeconds = 0.5f;

// Makes a play's moves: the scripted swaps and booster uses first, in order, then the bot's,
// each once the board has rested kRestSeconds with no ladybird in the air and only while the
// session takes swaps (a booster use then runs over the frames it needs); the
// out-of-moves offer is declined at once. Fed before every frame with the length of the frame
// before, it plays the same way headless and in the window.
class MoveMaker {
  public:
    MoveMaker(PlayOptions options, std::shared_ptr<LevelProfile> level);
    ~MoveMaker();

    void BeforeFrame(float frameSeconds);
    // Moves are still to come (scripted ones, or the bot's while it has some).
    bool MovesLeft() const;
    // The board has rested long enough for a move.
    bool Rested() const { return rest_ > kRestSeconds; }
    int movesMade() const { return movesMade_; }
    // Scripted moves not made yet.
    size_t scriptedLeft() const { return options_.script.size() - scripted_; }
    // The frame in which the session first played (the frame count before it), once it has.
    std::optional<long long> firstPlayingFrame() const { return firstPlayingFrame_; }
    // Swaps made that the rules refused (a wall, a blocker, no match): they swung back, or never
    // left their cells, and used no move. Known once the board rests after each.
    int refusedSwaps() const { return refused_; }
    // Sees the last swap through, for a level decided before the board rested again.
    void Settle();

  private:
    // Hears the player's moves for onMove (recordsPlayer).
    void ListenToPlayer();
    // Tells onMove of a player's move taken in the frame after `frameBefore`.
    void TellPlayerMove(long long frameBefore, const PlayOptions::Scripted& move);
    // A move of this maker's own (a swap it asks for, a booster use or a replayed step) is under
    // way: what the game tells of it is no move of the player's.
    bool making_ = false;
    bool releaseMouse_ = false;  // a replayed tap pressed the mouse: released before the next frame
    const Object listener_;

    PlayOptions options_;
    std::shared_ptr<LevelProfile> level_;
    Random random_;
    size_t scripted_ = 0;
    std::optional<long long> firstPlayingFrame_;
    std::unique_ptr<BoosterUseDriver> booster_;  // a booster use under way
    int botMade_ = 0;
    int movesMade_ = 0;
    float rest_ = 0;
    // The session's counts as the last swap was asked for; a swap that changed neither was
    // refused.
    struct Pending {
        int swapEvent = 0;
        int movesCount = 0;
    };
    std::optional<Pending> pending_;
    int refused_ = 0;

    void Swap(Slot* from, Side side);
    // Makes the next scripted move.
    void MakeScripted();
};

// A fresh profile's first start gives it its lives and goes on into level 1. A chosen level
// starts in its place: call this before the first start is over (in the game scene's first
// frames), step frames until the returned condition holds (the profile is read and, where a
// first start runs, it has given the lives), then start the level, which takes its life as every
// start does. Starting it earlier would let the first start refill the life it took.
std::function<bool()> HoldFirstStart(World& world);

// Plays `level` in `world`, whose game scene is built and has not run a frame yet. The world's
// preferences must be an in-memory store: the first start gives its profile five lives.
PlayOutcome PlayHeadless(World& world, std::shared_ptr<LevelProfile> level,
                         const PlayOptions& options);

}  // namespace cf
