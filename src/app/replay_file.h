#pragma once
// Replays: one play kept so that it can be played again exactly. A replay file is JSON:
//
//   {"format": 2, "level": "5", "levelFingerprint": "…", "dataFingerprint": "…", "seed": 17,
//    "until": "end", "maxSeconds": 600, "give": [["spoon", 1]], "equip": [],
//    "moves": [{"frame": 52, "swap": "3,4,up"}, {"frame": 160, "booster": "spoon:1,2"},
//              {"frame": 300, "press": "spoon"}, {"frame": 342, "target": "spoon:2,2"},
//              {"frame": 500, "press": "hand"}, {"frame": 530, "close": "hand"}]}
//
// "level" is a campaign number or a level file; frames count from the first frame in which the
// session plays, and never go down. A "booster" is a whole use made as `--booster` makes it; a
// player's own use in the window is kept step by step, as it was made: the bar's button pressed,
// the target taken (the hand's is a swipe, "hand:X,Y,DIR"), or the page closed unused. A visit
// to the store or the pause page is not kept: such a play is written with "notReplayable" saying
// what was left out, and refused when read. Format 1 (before the steps) is read as well. The
// fingerprints are of the game data (every file but the levels) and of the level's own file: a
// replay of data or a level that changed since is refused, since it would no longer play the same.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "session/headless_play.h"

namespace cf {
class LevelProfile;
}

namespace cf::app {

struct Replay {
    static constexpr int kFormat = 2;
    static constexpr int kOldestFormat = 1;
    std::string level;  // as given: a campaign number or a level file
    std::string levelFingerprint;
    std::string dataFingerprint;
    uint64_t seed = 1;
    bool untilEnd = false;
    float maxSeconds = 600;
    std::vector<std::pair<std::string, int>> give;
    std::vector<std::string> equip;
    std::vector<std::pair<long long, PlayOptions::Scripted>> moves;
    // What the play did that a replay does not make again ("the store was opened at frame
    // 812"); a replay that says so is refused when read, as it would not play the same.
    std::string notReplayable;

    // The play options that make these moves at their frames.
    void Fill(PlayOptions& play) const;
};

// FNV-1a over the data folder's files (paths and bytes, in path order), levels/ left out.
std::string DataFingerprint(const std::string& dataDir);
// FNV-1a over the level's file; a level made in code has none ("").
std::string LevelFingerprint(const LevelProfile& level);

// A replay of a play about to be made on `level` with these options; its moves come later.
Replay StartReplay(const std::string& dataDir, const std::string& levelArg,
                   const LevelProfile& level, uint64_t seed, const PlayOptions& play);

void WriteReplay(const Replay& replay, const std::string& path);
// Throws DataError for a file that is no replay or one that cannot be replayed, GameError naming
// what changed when the data or the level is no longer what the replay was made on.
Replay ReadReplay(const std::string& path);
void CheckReplayFits(const Replay& replay, const std::string& dataDir, const LevelProfile& level);

}  // namespace cf::app
