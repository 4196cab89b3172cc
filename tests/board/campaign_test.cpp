// The campaign as shipped: it checks cleanly, every level can be won, and between them the
// levels show every goal, limit, obstacle and board feature the game has.

#include <gtest/gtest.h>

#include <set>

#include "board/level_file.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "support/test_world.h"

namespace cf {
namespace {

// Each error becomes a failure of its own, so one run lists them all. Warnings fail the test only
// when they contain one of the three phrases below; others pass. The phrases are matched as text,
// so they have to stay in step with the wording CheckGameData uses.
TEST(Campaign, ChecksWithoutErrorsAndEveryLevelCanBeWon) {
    const DataReport report = CheckGameData(CHIPFALL_SOURCE_DATA_DIR);
    for (const std::string& e : report.errors)
        ADD_FAILURE() << e;
    // Nor is a level won on score alone, or one that plays oddly.
    for (const std::string& w : report.warnings)
        for (const char* flaw :
             {"cannot be won", "meets its goal before the first move", "may not play as meant"})
            EXPECT_EQ(w.find(flaw), std::string::npos) << w;
}

class CampaignContent : public test::WorldTest {};

TEST_F(CampaignContent, ShowsEveryGoalLimitObstacleAndFeature) {
    // Loading comes first because the loops below read the levels from Level::all().
    LoadLevels(std::string(CHIPFALL_SOURCE_DATA_DIR) + "/levels");
    EXPECT_GE(Level::all().size(), 60u);
    // Every feature found becomes a label here. A set keeps one copy however many levels repeat
    // it, which is why the final check expects a count of exactly 1.
    std::set<std::string> seen;
    for (const auto& [number, l] : Level::all()) {
        seen.insert(std::string("goal ") + FieldTargetName(l->target));
        seen.insert(std::string("limit ") + LimitationName(l->limitation));
        seen.insert("colours " + std::to_string(l->chipCount));
        if (l->buttonPortion > 0) seen.insert("stones");
        for (int row = 0; row < l->height; ++row)
            for (int x = 0; x < l->width; ++x) {
                // A hole adds its own label and nothing else: a block, chip or powerup recorded on
                // a cell without a slot does not count as shown.
                if (!l->GetSlot(x, row)) {
                    seen.insert("holes");
                    continue;
                }
                if (l->GetBlock(x, row) > 0)
                    seen.insert("block " + std::to_string(l->GetBlock(x, row)));
                if (l->GetChip(x, row) == 9) seen.insert("stones");
                // Jelly marks count only under a jelly goal, since a board with another goal is
                // built without them.
                if (l->target == FieldTarget::Jelly && l->GetJelly(x, row) >= 2)
                    seen.insert("double jelly");
                if (l->GetGravity(x, row) >= 1 && l->GetGravity(x, row) <= 3)
                    seen.insert("gravity " + std::to_string(l->GetGravity(x, row)));
                if (l->GetTeleport(x, row) > 0) seen.insert("teleports");
                if (l->GetPowerup(x, row) > 0) seen.insert("powerups");
                // The last column's right edge and the last row's lower edge are left out, as a
                // wall there would divide no two cells.
                if ((x < l->width - 1 && l->GetWallV(x, row)) ||
                    (row < l->height - 1 && l->GetWallH(x, row)))
                    seen.insert("walls");
            }
    }
    for (const char* wanted :
         {"goal None",  "goal Jelly", "goal Block", "goal Color", "goal SugarDrop", "limit Moves",
          "limit Time", "colours 4",  "colours 5",  "colours 6",  "block 1",        "block 2",
          "block 3",    "block 4",    "block 5",    "stones",     "holes",          "double jelly",
          "gravity 1",  "gravity 2",  "gravity 3",  "teleports",  "powerups",       "walls"})
        EXPECT_EQ(seen.count(wanted), 1u) << wanted;
}

}  // namespace
}  // namespace cf
