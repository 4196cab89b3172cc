// The difficulty simulator: plays seeded by their number, figures that do not depend on the
// threads, and errors that name the play.

#include "game/level_simulation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "board/level_profile.h"
#include "game/play_records.h"
#include "platform/errors.h"
#include "support/place_text.h"

namespace cf {
namespace {

// A small score level that a few moves decide, so that plays are quick.
SimulatedLevel Quick(const char* name, int moves, int goal) {
    auto l = std::make_shared<LevelProfile>();
    l->width = 6;
    l->height = 6;
    l->chipCount = 4;
    l->moveCount = moves;
    // The goal sets all three stars: a goal of 10 puts them at 10, 20 and 30.
    l->firstStarScore = goal;
    l->secondStarScore = goal * 2;
    l->thirdStarScore = goal * 3;
    return {0, l, name};
}

SimulationOptions Options(int plays, int threads) {
    SimulationOptions o;
    o.dataDir = CHIPFALL_SOURCE_DATA_DIR;
    o.plays = plays;
    o.threads = threads;
    // The first play's seed; play n, counted from 0, runs with seed 40 + n, which the tests below
    // rely on.
    o.seed = 40;
    return o;
}

// Means are compared exactly, without a tolerance, so even a rounding difference from adding the
// plays up in another order fails.
void ExpectSameFigures(const LevelStats& a, const LevelStats& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.plays, b.plays);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.undecided, b.undecided);
    EXPECT_EQ(a.meanStars, b.meanStars);
    EXPECT_EQ(a.meanMoves, b.meanMoves);
    EXPECT_EQ(a.meanScore, b.meanScore);
    EXPECT_EQ(a.scoreQuantiles, b.scoreQuantiles);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

TEST(LevelSimulation, TheFiguresDoNotDependOnTheThreads) {
    const std::vector<SimulatedLevel> levels = {Quick("easy", 4, 10), Quick("hard", 3, 100000)};
    const SimulationReport one = Simulate(levels, Options(3, 1));
    const SimulationReport three = Simulate(levels, Options(3, 3));
    EXPECT_EQ(one.threads, 1);
    EXPECT_EQ(three.threads, 3);
    ASSERT_EQ(one.levels.size(), 2u);
    ASSERT_EQ(three.levels.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        ExpectSameFigures(one.levels[i], three.levels[i]);
    // Two levels of three plays each.
    EXPECT_EQ(one.plays, 6);
    EXPECT_EQ(one.levels[0].wins, 3);
    EXPECT_EQ(one.levels[1].wins, 0);
    EXPECT_EQ(one.levels[1].meanStars, 0);  // a lost level earns no stars
    // All three plays were won, and a won play has reached at least the first star.
    EXPECT_GE(one.levels[0].meanStars, 1);
    EXPECT_GE(one.levels[0].meanMoves, 1);  // a score goal ends once it is reached
    // The goal of 100000 is out of reach, so each play spends all of its 3 moves and the mean is
    // exact.
    EXPECT_EQ(one.levels[1].meanMoves, 3);
    EXPECT_EQ(one.levels[0].undecided, 0);
}

TEST(LevelSimulation, EachPlayIsItsSeedsGame) {
    const SimulatedLevel level = Quick("easy", 3, 10);
    const SimulationReport report = Simulate({level}, Options(2, 2));
    const PlayResult first = PlayOnce(level, Options(2, 2), 40);
    const PlayResult second = PlayOnce(level, Options(2, 2), 41);
    // Two plays from seed 40 are seeds 40 and 41. Dividing by 2.0 keeps the half that integer
    // division would drop from an odd sum.
    EXPECT_EQ(report.levels[0].meanScore, (first.score + second.score) / 2.0);
    // Playing seed 40 again after seed 41 gives the same score, so nothing carries over from one
    // play to the next.
    EXPECT_EQ(PlayOnce(level, Options(2, 2), 40).score, first.score);
}

TEST(LevelSimulation, APlayThatFailsNamesItsLevelAndSeed) {
    // A level without a profile or a name makes its plays fail, and leaves only the number to name
    // it by.
    const std::vector<SimulatedLevel> levels = {{9999, nullptr, ""}};
    try {
        Simulate(levels, Options(2, 2));
        FAIL() << "no error";
    } catch (const GameError& e) {
        const std::string what = e.what();
        // The seed is cut to its first digit on purpose: with two threads either play, 40 or 41,
        // may be the one reported.
        EXPECT_NE(what.find("level 9999, seed 4"), std::string::npos) << what;
    }
}

SimulationOptions Shard(int plays, int index, int count) {
    SimulationOptions o = Options(plays, 2);
    o.shard = {index, count};
    return o;
}

// Comparing the written records covers each field they hold, and a mismatch prints both plays in
// full.
void ExpectSamePlay(const PlayResult& a, const PlayResult& b) {
    EXPECT_EQ(PlayRecord(a).dump(), PlayRecord(b).dump());
}

// Shard k of n takes the plays whose number leaves k when divided by n, and a play keeps its
// number, and so its seed, however the run is split. Play 1 falls to shard 1 both of 2 and of 3.
TEST(LevelSimulation, AShardsPlaysAreTheSameWhateverTheNumberOfShards) {
    const std::vector<SimulatedLevel> levels = {Quick("easy", 4, 10)};
    const SimulationReport all = Simulate(levels, Options(6, 2));
    const SimulationReport half = Simulate(levels, Shard(6, 1, 2));   // plays 1, 3, 5
    const SimulationReport third = Simulate(levels, Shard(6, 1, 3));  // plays 1, 4
    ASSERT_EQ(all.records.size(), 6u);
    ASSERT_EQ(half.records.size(), 3u);
    ASSERT_EQ(third.records.size(), 2u);
    ExpectSamePlay(half.records[0], all.records[1]);
    ExpectSamePlay(third.records[0], all.records[1]);
    // The last of plays 1, 3 and 5 is play 5; below, the second of plays 1 and 4 is play 4.
    ExpectSamePlay(half.records[2], all.records[5]);
    ExpectSamePlay(third.records[1], all.records[4]);
    // Play 4 of a run from seed 40. A shard that numbered its own plays from 0 would give 41 here.
    EXPECT_EQ(third.records[1].seed, 44u);
}

TEST(LevelSimulation, MergedShardsGiveTheFiguresOfOneRun) {
    const std::vector<SimulatedLevel> levels = {Quick("easy", 4, 10), Quick("hard", 3, 100000)};
    const SimulationReport one = Simulate(levels, Options(5, 2));
    std::vector<PlayResult> plays;
    for (int k = 2; k >= 0; --k) {  // the order of the files does not matter
        // Through the written records, as shards on other machines hand them over.
        std::stringstream file;
        // The range is a member of a temporary report, which the loop keeps alive until it ends.
        for (const PlayResult& p : Simulate(levels, Shard(5, k, 3)).records)
            file << PlayRecord(p).dump() << "\n";
        for (PlayResult& p : ReadPlayRecords(file, "shard"))
            plays.push_back(std::move(p));
    }
    const SimulationReport merged = MergePlays(plays);
    ASSERT_EQ(merged.levels.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        ExpectSameFigures(one.levels[i], merged.levels[i]);
    EXPECT_EQ(merged.plays, 10);
    // The shards were gathered from the last to the first, so this holds only if the merge puts
    // the plays back into the order of a single run.
    for (size_t i = 0; i < one.records.size(); ++i)
        ExpectSamePlay(one.records[i], merged.records[i]);
}

TEST(LevelSimulation, ARecordKeepsEveryFigureOfItsPlay) {
    PlayResult p;
    p.level = 0;
    p.file = "levels/x.json";
    p.seed = 77;
    p.bot = PlayOptions::Bot::Random;
    // Decided but not won, which the record writes as "lost".
    p.decided = true;
    p.stars = 0;
    p.score = 1234;
    p.moves = 9;
    // The limit chooses the field that `left` is written to: secondsLeft for time, with movesLeft
    // absent. A 0 is still written.
    p.limitation = Limitation::Time;
    p.left = 0;
    p.progress = 0.375;
    p.tally.made["Ladybird"] = 2;
    p.tally.setOff["SimpleBomb"] = 1;
    p.tally.shuffles = 3;
    p.gameSeconds = 61.25;
    EXPECT_FALSE(PlayRecord(p).contains("give")) << "nothing given, nothing said";
    EXPECT_FALSE(PlayRecord(p).contains("equip"));
    p.give = {{"bombs", 1}, {"spoon", 2}};
    p.equip = {"bombs"};
    const nlohmann::ordered_json j = PlayRecord(p);
    EXPECT_EQ(j["give"], "bombs=1,spoon=2");
    EXPECT_EQ(j["equip"], "bombs");
    EXPECT_EQ(j["result"], "lost");
    EXPECT_EQ(j["secondsLeft"], 0);
    EXPECT_FALSE(j.contains("movesLeft"));
    EXPECT_EQ(j["madeLadybird"], 2);
    // SimpleBomb was only set off, not made: the two tallies stay apart, and a powerup that was
    // not made is written as 0.
    EXPECT_EQ(j["madeSimpleBomb"], 0);
    EXPECT_EQ(j["hitBound"], false);
    // The parse goes through nlohmann::json, which sorts the keys, so reading must not depend on
    // their order while writing must restore it.
    EXPECT_EQ(PlayRecord(ReadPlayRecord(nlohmann::json::parse(j.dump()))).dump(), j.dump());
}

TEST(LevelSimulation, BadRecordsAreRefusedNamingTheLine) {
    // The cases below edit this text, so it has to contain "greedy" (the default bot), "won" and a
    // score of 0; a search that found nothing would make replace() throw.
    const std::string good = PlayRecord([] {
                                 PlayResult p;
                                 p.level = 2;
                                 p.seed = 5;
                                 p.decided = p.won = true;
                                 return p;
                             }())
                                 .dump();
    // Inserting at position 1 puts a field just behind the opening brace, so the rest of the
    // record stays valid.
    struct Case {
        std::string line, says;
    } cases[] = {
        {"{\"level\": 2", "parse error"},
        {std::string(good).insert(1, R"("speed": 3,)"), "unknown field 'speed'"},
        {"[1]", "an object"},
        {R"({"level": 2})", "no \"seed\""},
        {std::string(good).replace(good.find("greedy"), 6, "clever"), "no bot \"clever\""},
        {std::string(good).replace(good.find("\"won\""), 5, "\"maybe\""), "\"result\""},
        {std::string(good).replace(good.find("\"score\":0"), 9, "\"score\":\"a\""),
         "\"score\" is \"a\", not a whole number"},
        {std::string(good).insert(1, R"("give": "bombs",)"), "\"give\" is \"bombs\""},
        {std::string(good).insert(1, R"("give": "bombs=-1",)"), "\"give\""},
        {std::string(good).insert(1, R"("equip": "bombs,",)"), "\"equip\" is \"bombs,\""},
    };
    for (const Case& c : cases) {
        std::stringstream in(good + "\n\n" + c.line + "\n");
        try {
            ReadPlayRecords(in, "plays.jsonl");
            // Does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const DataError& e) {
            const std::string what = e.what();
            // The file's line and the column in it.
            EXPECT_TRUE(what.starts_with("plays.jsonl:3:") &&
                        test::NamesPlace(what, "plays.jsonl:3:", 1))
                << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(LevelSimulation, AMergeRefusesAPlayThatComesTwiceOrAnotherBotOrOtherGifts) {
    PlayResult p;
    p.level = 3;
    p.seed = 8;
    // The seeds differ, so a refusal of this pair cannot come from a repeated play, only from the
    // bot or the gifts.
    PlayResult other = p;
    other.seed = 9;
    other.bot = PlayOptions::Bot::Random;
    EXPECT_THROW(MergePlays({p, p}), DataError);
    EXPECT_THROW(MergePlays({p, other}), DataError);
    // With the bots equal again, the gifts are the only thing left to refuse.
    other.bot = p.bot;
    other.give = {{"bombs", 1}};
    EXPECT_THROW(MergePlays({p, other}), DataError) << "plays given other items";
    other.give.clear();
    // Once bot and gifts agree the same two plays merge, even with seed 9 ahead of seed 8.
    EXPECT_EQ(MergePlays({other, p}).levels.at(0).plays, 2);
}

}  // namespace
}  // namespace cf
