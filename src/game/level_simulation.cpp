/*
 * Plays levels with a bot, without a display, and turns the plays into statistics. PlayOnce builds
 * a world and a game scene for one seed and plays them to a PlayResult; Simulate spreads such
 * plays over threads and summarises them per level. MergePlays makes the same kind of report from
 * plays already made, such as those of several shards. Both group the records by level and pass
 * each group to Summarise.
 */
#include "game/level_simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <exception>
#include <mutex>
#include <thread>

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/lookahead_bot.h"
#include "platform/errors.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace cf {

namespace {

using WallTime = std::chrono::steady_clock;

double Since(WallTime::time_point start) {
    return std::chrono::duration<double>(WallTime::now() - start).count();
}

std::string Describe(const SimulatedLevel& level) {
    return level.name.empty() ? "level " + std::to_string(level.number) : level.name;
}

std::string Describe(const PlayResult& play) {
    // Level 0 marks a play of a level file, which is known by its file name instead.
    return play.level ? "level " + std::to_string(play.level) : play.file;
}

// Stars, moves and score become means, while the seconds stay sums. Undecided plays are counted
// apart but still enter the means and quantiles.
LevelStats Summarise(const std::string& name, int number, const std::vector<PlayResult>& plays) {
    LevelStats s;
    s.name = name;
    s.level = number;
    s.plays = static_cast<int>(plays.size());
    std::vector<int> scores;
    for (const PlayResult& p : plays) {
        s.wins += p.won ? 1 : 0;
        s.undecided += p.decided ? 0 : 1;
        s.meanStars += p.stars;
        s.meanMoves += p.moves;
        s.meanScore += p.score;
        s.gameSeconds += p.gameSeconds;
        s.wallSeconds += p.wallSeconds;
        scores.push_back(p.score);
    }
    // Without plays there is nothing to divide by and the quantile list stays empty. Otherwise
    // each quantile is the score at the nearest rank: of five sorted scores, 0.1 gives 0.4 + 0.5,
    // index 0, and 0.75 gives 3 + 0.5, index 3.
    if (s.plays > 0) {
        s.meanStars /= s.plays;
        s.meanMoves /= s.plays;
        s.meanScore /= s.plays;
        std::sort(scores.begin(), scores.end());
        for (double q : {0.1, 0.25, 0.5, 0.75, 0.9})
            s.scoreQuantiles.push_back(
                scores[static_cast<size_t>(q * static_cast<double>(scores.size() - 1) + 0.5)]);
    }
    return s;
}

}  // namespace

PlayResult PlayOnce(const SimulatedLevel& level, const SimulationOptions& options, uint64_t seed) {
    // Reads the whole data folder for this one play; callers with many plays pass a GameData of
    // their own.
    return PlayOnce(level, options, seed, GameData(options.dataDir));
}

PlayResult PlayOnce(const SimulatedLevel& level, const SimulationOptions& options, uint64_t seed,
                    const GameData& data) {
    // The clock starts before the world is made and is read after it is destroyed, so wallSeconds
    // covers building and teardown as well as play.
    const WallTime::time_point start = WallTime::now();
    std::unique_ptr<World> world = data.MakeWorld(seed);
    WorldScope scope(*world);
    // A fresh profile in memory: the player's save is never touched.
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    // A level from a file is copied, so that this play has its own profile while other threads use
    // the same SimulatedLevel.
    std::shared_ptr<LevelProfile> profile =
        level.file ? std::make_shared<LevelProfile>(*level.file) : Level::Get(level.number);
    if (!profile) throw GameError("no level " + std::to_string(level.number) + " in the campaign");
    BuildGameScene(*world);

    PlayOptions play;
    play.bot = options.bot;
    play.untilEnd = true;
    play.maxSeconds = options.maxSeconds;
    // World and bot get the same seed, so that one number identifies the play.
    play.botSeed = seed;
    play.give = options.give;
    play.equip = options.equip;
    if (play.bot == PlayOptions::Bot::Lookahead) play.judge = LookaheadJudge();
    std::vector<std::pair<long long, PlayOptions::Scripted>> moves;
    // The callback writes to the local list by reference, which is why the list is moved into the
    // result only after PlayHeadless has returned.
    if (options.keepMoves)
        play.onMove = [&moves](long long frame, const PlayOptions::Scripted& move) {
            moves.emplace_back(frame, move);
        };
    const PlayOutcome outcome = PlayHeadless(*world, profile, play);

    PlayResult r;
    r.level = level.file ? 0 : level.number;
    r.file = level.file ? level.name : "";
    r.seed = seed;
    r.bot = options.bot;
    r.give = options.give;
    r.equip = options.equip;
    // A play that is still Playing when PlayHeadless returns is undecided: it is not a win and
    // earns no stars.
    r.decided = outcome.result != PlayEnd::Playing;
    r.won = outcome.result == PlayEnd::Won;
    r.score = outcome.score;
    r.limitation = profile->limitation;
    r.left = outcome.leftAtGoal;
    r.progress = outcome.progress;
    r.stillActive = outcome.stillActive;
    r.tally = outcome.tally;
    r.replayMoves = std::move(moves);
    // Stars as the score bar gives them once it has caught up with the final score (a play
    // without a score bar on screen still earns them); a lost level earns none.
    r.stars = !r.won ? 0
                     : (r.score >= profile->firstStarScore ? 1 : 0) +
                           (r.score >= profile->secondStarScore ? 1 : 0) +
                           (r.score >= profile->thirdStarScore ? 1 : 0);
    r.moves = outcome.movesMade;
    r.gameSeconds = outcome.gameSeconds;
    world.reset();
    r.wallSeconds = Since(start);
    return r;
}

SimulationReport Simulate(const std::vector<SimulatedLevel>& levels,
                          const SimulationOptions& options) {
    // Read once for every play; a bad folder fails here, before any thread starts.
    return Simulate(levels, options, GameData(options.dataDir));
}

SimulationReport Simulate(const std::vector<SimulatedLevel>& levels,
                          const SimulationOptions& options, const GameData& data) {
    SimulationReport report;
    // A shard count below 1 means one shard, and an index out of range is pulled to the nearest
    // valid one.
    const int shards = std::max(options.shard.count, 1);
    const int shard = std::clamp(options.shard.index, 0, shards - 1);
    // This shard's plays of each level: numbers shard, shard + shards, ...
    std::vector<uint64_t> numbers;
    // With 10 plays and 3 shards, shard 1 takes numbers 1, 4 and 7; with a base seed of 100 these
    // are seeds 101, 104 and 107. The shards together cover each number once.
    for (int p = shard; p < std::max(options.plays, 0); p += shards)
        numbers.push_back(static_cast<uint64_t>(p));
    const size_t plays = numbers.size();
    const size_t jobs = levels.size() * plays;
    int threads = options.threads > 0 ? options.threads
                                      : static_cast<int>(std::thread::hardware_concurrency());
    // No more threads than jobs, and at least one, which also covers hardware_concurrency()
    // returning 0 when it cannot tell.
    threads = std::clamp<int>(threads, 1, static_cast<int>(std::max<size_t>(jobs, 1)));
    report.threads = threads;

    // Each result has its place, so the order of finishing never shows.
    std::vector<PlayResult> results(jobs);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    auto work = [&] {
        // The atomic counter hands each job to one worker. Jobs run level by level: with 4 plays a
        // level, job 9 is level 2, play 1. With no plays there are no jobs, so the division by
        // zero is never reached.
        for (size_t job = next++; job < jobs && !failed; job = next++) {
            const SimulatedLevel& level = levels[job / plays];
            const uint64_t seed = options.seed + numbers[job % plays];
            try {
                results[job] = PlayOnce(level, options, seed, data);
            } catch (const DataError& e) {
                std::lock_guard<std::mutex> lock(errorLock);
                // Only the first error is kept, rebuilt as the same type with the level and seed
                // in front. The flag then stops the other workers before their next job; a play
                // under way still finishes.
                if (!error)
                    error = std::make_exception_ptr(DataError(
                        Describe(level) + ", seed " + std::to_string(seed) + ": " + e.what()));
                failed = true;
            } catch (const GameError& e) {
                std::lock_guard<std::mutex> lock(errorLock);
                if (!error)
                    error = std::make_exception_ptr(GameError(
                        Describe(level) + ", seed " + std::to_string(seed) + ": " + e.what()));
                failed = true;
            } catch (...) {
                // Anything else is kept as it is. It must not leave a pool thread's function, as
                // that would end the program.
                std::lock_guard<std::mutex> lock(errorLock);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };

    const WallTime::time_point start = WallTime::now();
    const std::clock_t cpuStart = std::clock();
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread is a worker too.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    report.wallSeconds = Since(start);
    // std::clock() measures processor time for the whole process, so with several threads this can
    // exceed wallSeconds.
    report.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // Rethrown only after every thread is joined: destroying a joinable std::thread ends the
    // program.
    if (error) std::rethrow_exception(error);

    for (size_t i = 0; i < levels.size(); ++i) {
        // A level's results lie side by side, so with 4 plays level 2 owns places 8 to 11.
        const auto first = results.begin() + static_cast<std::ptrdiff_t>(i * plays);
        report.levels.push_back(
            Summarise(Describe(levels[i]), levels[i].number,
                      std::vector<PlayResult>(first, first + static_cast<std::ptrdiff_t>(plays))));
        report.plays += static_cast<long long>(plays);
        report.gameSeconds += report.levels.back().gameSeconds;
    }
    // Moved out last, since the summaries above read from it.
    report.records = std::move(results);
    return report;
}

SimulationReport MergePlays(std::vector<PlayResult> plays) {
    // Levels in the order they first come (each shard lists them in the run's order).
    std::vector<std::pair<int, std::string>> levels;
    // A level's place in the list, or levels.size() while it is not listed; the first use is the
    // test for a new level, the second the sort key.
    auto rank = [&levels](const PlayResult& p) {
        return static_cast<size_t>(
            std::find(levels.begin(), levels.end(), std::pair(p.level, p.file)) - levels.begin());
    };
    for (const PlayResult& p : plays) {
        // Each play is compared with the first one. An empty input skips the loop, so front() is
        // not called on it, and gives an empty report.
        if (p.bot != plays.front().bot)
            throw DataError(std::string("plays of two bots, ") + BotName(plays.front().bot) +
                            " and " + BotName(p.bot) + ", cannot make one report");
        if (p.give != plays.front().give || p.equip != plays.front().equip)
            throw DataError(
                "plays given different items or start-up boosters cannot make one "
                "report");
        if (rank(p) == levels.size()) levels.emplace_back(p.level, p.file);
    }
    // Brings the plays of a level together in seed order, whatever order the shards came in. The
    // keys look only at `levels`, which is complete by now and does not change while the plays
    // move.
    std::stable_sort(plays.begin(), plays.end(), [&](const PlayResult& a, const PlayResult& b) {
        return std::pair(rank(a), a.seed) < std::pair(rank(b), b.seed);
    });
    SimulationReport report;
    for (size_t i = 0; i < plays.size();) {
        size_t end = i + 1;
        while (end < plays.size() && rank(plays[end]) == rank(plays[i])) {
            // After the sort, equal seeds of one level are neighbours, so comparing with the play
            // before finds every repeat.
            if (plays[end].seed == plays[end - 1].seed)
                throw DataError("the play of " + Describe(plays[end]) + " with seed " +
                                std::to_string(plays[end].seed) + " comes twice");
            ++end;
        }
        const auto first = plays.begin() + static_cast<std::ptrdiff_t>(i);
        const auto last = plays.begin() + static_cast<std::ptrdiff_t>(end);
        // [i, end) is one level's run: for ranks 0, 0, 0, 1 the first pass covers places 0 to 2
        // and the second place 3.
        report.levels.push_back(
            Summarise(Describe(plays[i]), plays[i].level, std::vector<PlayResult>(first, last)));
        report.plays += static_cast<long long>(end - i);
        report.gameSeconds += report.levels.back().gameSeconds;
        i = end;
    }
    // Threads, wall time and processor time of the report are not filled in here; the single
    // records keep their own wallSeconds.
    report.records = std::move(plays);
    return report;
}

}  // namespace cf
