#pragma once
// A level's description: board size, colours in play, goal and limit, star thresholds, and for
// every cell of a 12 x 12 grid what it holds at the start. Cells are addressed (x, row) with row
// 0 at the top; the board reads its cell (x, y) at row = height - 1 - y.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/component.h"

namespace cf {

enum class FieldTarget : int32_t { None = 0, Jelly = 1, Block = 2, Color = 3, SugarDrop = 4 };
enum class Limitation : int32_t { Moves = 0, Time = 1 };
enum class StarType : int32_t { First = 0, Second = 1, Third = 2 };

const char* FieldTargetName(FieldTarget t);
const char* LimitationName(Limitation l);
// False for an unknown name.
bool ParseFieldTarget(const std::string& name, FieldTarget& out);
bool ParseLimitation(const std::string& name, Limitation& out);

class LevelProfile {
  public:
    static constexpr int maxSize = 12;
    static constexpr int cellCount = maxSize * maxSize;

    // The level in play; null before one is chosen.
    static std::shared_ptr<LevelProfile>& main();
    // The level in play where there must be one (a board is built from it): a GameError when
    // none is chosen.
    static LevelProfile& InPlay();

    LevelProfile();

    int32_t levelID = 0;
    int32_t level = 0;
    int32_t width = 9;
    int32_t height = 9;
    int32_t chipCount = 6;
    int32_t targetColorCount = 30;
    int32_t targetSugarDropsCount = 0;
    int32_t firstStarScore = 100;
    int32_t secondStarScore = 200;
    int32_t thirdStarScore = 300;
    float buttonPortion = 0;
    FieldTarget target = FieldTarget::None;
    Limitation limitation = Limitation::Moves;
    int32_t moveCount = 30;
    int32_t duration = 100;
    std::array<int32_t, 6> countOfEachTargetCount{};
    std::array<bool, cellCount> slot{};
    std::array<int32_t, cellCount> gravity{};
    std::array<bool, cellCount> generator{};
    std::array<int32_t, cellCount> teleport{};
    std::array<bool, cellCount> sugarDrop{};
    std::array<int32_t, cellCount> chip{};
    std::array<int32_t, cellCount> jelly{};
    std::array<int32_t, cellCount> block{};
    std::array<int32_t, cellCount> powerup{};
    std::array<bool, cellCount> wallV{};
    std::array<bool, cellCount> wallH{};

    // Cell accessors in record coordinates (x from the left, row from the top). A cell outside
    // the 12 x 12 grid is a GameError.
    bool GetSlot(int x, int row) const { return slot[Index(x, row)]; }
    void SetSlot(int x, int row, bool v) { slot[Index(x, row)] = v; }
    int GetGravity(int x, int row) const { return gravity[Index(x, row)]; }
    void SetGravity(int x, int row, int v) { gravity[Index(x, row)] = v; }
    bool GetGenerator(int x, int row) const { return generator[Index(x, row)]; }
    void SetGenerator(int x, int row, bool v) { generator[Index(x, row)] = v; }
    int GetTeleport(int x, int row) const { return teleport[Index(x, row)]; }
    void SetTeleport(int x, int row, int v) { teleport[Index(x, row)] = v; }
    bool GetSugarDrop(int x, int row) const { return sugarDrop[Index(x, row)]; }
    void SetSugarDrop(int x, int row, bool v) { sugarDrop[Index(x, row)] = v; }
    int GetChip(int x, int row) const { return chip[Index(x, row)]; }
    void SetChip(int x, int row, int v) { chip[Index(x, row)] = v; }
    int GetJelly(int x, int row) const { return jelly[Index(x, row)]; }
    void SetJelly(int x, int row, int v) { jelly[Index(x, row)] = v; }
    int GetBlock(int x, int row) const { return block[Index(x, row)]; }
    void SetBlock(int x, int row, int v) { block[Index(x, row)] = v; }
    int GetPowerup(int x, int row) const { return powerup[Index(x, row)]; }
    void SetPowerup(int x, int row, int v) { powerup[Index(x, row)] = v; }
    bool GetWallV(int x, int row) const { return wallV[Index(x, row)]; }
    void SetWallV(int x, int row, bool v) { wallV[Index(x, row)] = v; }
    bool GetWallH(int x, int row) const { return wallH[Index(x, row)]; }
    void SetWallH(int x, int row, bool v) { wallH[Index(x, row)] = v; }

    int GetTargetCount(int index) const;
    void SetTargetCount(int index, int target);

    static int Index(int x, int row);

    // Where the record came from ("data/levels/003.json"), for messages; empty for records made
    // in code.
    std::string source;
};

// The registry of level descriptions by level number, filled when the data is loaded.
class Level : public Component {
  public:
    std::shared_ptr<LevelProfile> profile;

    // Level number -> description, in level order.
    static std::map<int, std::shared_ptr<LevelProfile>>& all();
    // Adds `profile` under its `level`; a number registered twice is a DataError naming both
    // sources.
    static void Register(std::shared_ptr<LevelProfile> profile);
    // The description of a level number, or null.
    static std::shared_ptr<LevelProfile> Get(int level);
    // The highest registered level not above `level` (the first one when all are above it; 0
    // with none): where a player who has reached `level` plays on. A profile may stand beyond
    // the campaign (every level unlocked, or levels taken out of the data since).
    static int HighestUpTo(int level);
    // Chooses a level from the map: makes it the level in play and offers it (or says that no
    // life is left). Refused while the interface animates or for a level not registered.
    static void LoadLevel(int level);
    // The same for a description itself: also a level from a file, which has no number.
    static void LoadLevel(std::shared_ptr<LevelProfile> profile);
};

}  // namespace cf
