/*
 * Draws a level's size, goal and limit, fills one grid per layer cell by cell, then adds what the
 * goal needs and writes everything as JSON. All the values come from a single Random in a fixed
 * order. Adding, removing or moving one draw therefore changes what the same seed gives from there
 * on, and a seed noted from an earlier failure would no longer bring that level back.
 */
#include "support/random_level.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/level_playability.h"
#include "board/level_profile.h"
#include "platform/random.h"

namespace cf::test {

namespace {

using Grid = std::vector<std::vector<int>>;  // [row][x], row 0 at the top

// A layer as the level file writes it: one string per row, codes split by spaces.
nlohmann::ordered_json Rows(const Grid& g) {
    // A row holding 1, 0 and 2 becomes the string "1 0 2"; the first code gets no space before it.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : g) {
        std::string text;
        for (size_t x = 0; x < row.size(); ++x)
            text += (x ? " " : "") + std::to_string(row[x]);
        rows.push_back(text);
    }
    return rows;
}

}  // namespace

nlohmann::ordered_json RandomLevelFile(uint64_t seed) {
    Random r(seed * 7919 + 17);
    auto chance = [&r](float p) { return r.Value() < p; };
    const int w = r.Range(3, 12), h = r.Range(3, 12);
    // Few colours more often than many: that is where boards run dry. Three colours only on
    // small boards: on a large one the cascades need not end (check warns about it).
    const int fewest = w * h <= kMostCellsForThreeColours ? 3 : 4;
    // The lower of two draws leans towards few colours: with 4 to 6 to choose from, one 4 is
    // enough for a result of 4, while 6 needs both draws to be 6. The order in which the two
    // arguments are evaluated does not matter to min.
    const int colours = std::min(r.Range(fewest, 6), r.Range(fewest, 6));
    const FieldTarget target = static_cast<FieldTarget>(r.Range(0, 4));
    const Limitation limit = chance(0.3f) ? Limitation::Time : Limitation::Moves;
    Grid slot(h, std::vector<int>(w, 1)), generator = Grid(h, std::vector<int>(w, 0));
    // These grids are copied while generator is still all zeros, so this has to stay ahead of the
    // code that fills it.
    Grid chip = generator, block = generator, jelly = generator, powerup = generator;
    Grid teleport = generator, sugar = generator, wallV = generator, wallH = generator;
    Grid gravity = generator;

    // Each share is drawn once for the level and then serves as the chance for each cell, so
    // levels differ in density as well as in layout. A share of 0 switches the feature off, but
    // the cells still use up their draws for it.
    const float holes = chance(0.5f) ? r.Range(0.0f, 0.25f) : 0;
    const float stones = chance(0.4f) ? r.Range(0.0f, 0.3f) : 0;
    const float blockers = chance(0.6f) ? r.Range(0.0f, 0.3f) : 0;
    const float jellies = target == FieldTarget::Jelly ? r.Range(0.1f, 0.6f)
                          : chance(0.2f)               ? r.Range(0.0f, 0.3f)
                                                       : 0;
    const float walls = chance(0.3f) ? r.Range(0.0f, 0.2f) : 0;
    const float presets = chance(0.4f) ? r.Range(0.0f, 0.4f) : 0;
    const float powerups = chance(0.4f) ? r.Range(0.0f, 0.08f) : 0;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            slot[row][x] = chance(holes) ? 0 : 1;
            // The first match wins: a stone rules out a preset colour, and either rules out -1.
            // Holes go through this too; only the blocks below ask for a slot.
            if (chance(stones))
                chip[row][x] = 9;
            else if (chance(presets))
                chip[row][x] = r.Range(1, colours);
            else if (chance(0.03f))
                chip[row][x] = -1;
            if (slot[row][x] && chance(blockers)) block[row][x] = r.Range(1, 5);
            if (chance(jellies)) jelly[row][x] = r.Range(1, 2);
            // The last column gets no vertical wall and the top row no horizontal one. There the
            // left side of && already decides, so no number is drawn.
            wallV[row][x] = x + 1 < w && chance(walls);
            wallH[row][x] = row > 0 && chance(walls);
            // A coloured powerup takes its chip's colour: never on a plain stone.
            if (chance(powerups)) {
                const int code = r.Range(1, 8);
                const bool coloured = code != 6 && code != 7;
                // Codes 6 and 7 go on whatever the cell holds. Another code is dropped only where
                // chip is 9 and block is 0: code 3 on a 9 with block 2 stays.
                if (!coloured || chip[row][x] != 9 || block[row][x] != 0) powerup[row][x] = code;
            }
        }
    // Generators: none, the top row, or a few cells anywhere.
    switch (r.Range(0, 3)) {
        case 0:
            break;
        case 1:
            for (int x = 0; x < w; ++x)
                generator[0][x] = 1;
            break;
        // Two of the four values end up here, 2 and 3. The same cell can be picked twice, so there
        // may be fewer generators than rounds.
        default:
            for (int i = r.Range(1, 3); i > 0; --i)
                generator[r.Range(0, h - 1)][r.Range(0, w - 1)] = 1;
    }
    for (int i = chance(0.3f) ? r.Range(1, 3) : 0; i > 0; --i) {
        const int tx = r.Range(0, w - 1), trow = r.Range(0, h - 1);
        // The target cell is packed into one number, counted from 1 so that 0 still means no
        // teleport. A row counts maxSize cells whatever the level's own width: column 2 of row 1
        // gives maxSize + 3.
        teleport[r.Range(0, h - 1)][r.Range(0, w - 1)] = trow * LevelProfile::maxSize + tx + 1;
    }
    if (chance(0.15f)) {
        const int g = r.Range(0, 3);
        for (auto& row : gravity)
            std::fill(row.begin(), row.end(), g);
    }
    for (int x = 0; x < w; ++x)
        sugar[h - 1][x] = chance(0.5f) ? 1 : 0;
    // The random fill may have left no block or no exit at all, so a level with that goal gets one
    // here.
    if (target == FieldTarget::Block) block[r.Range(0, h - 1)][r.Range(0, w - 1)] = r.Range(1, 3);
    if (target == FieldTarget::SugarDrop) sugar[h - 1][r.Range(0, w - 1)] = 1;
    // Whatever else it holds, a branch stands on a slot (it always gets a chip).
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (block[row][x] == 5) slot[row][x] = 1;

    nlohmann::ordered_json j;
    j["comment"] = "random level " + std::to_string(seed);
    j["levelID"] = 0;
    j["width"] = w;
    j["height"] = h;
    j["chipCount"] = colours;
    j["target"] = FieldTargetName(target);
    j["limitation"] = LimitationName(limit);
    if (limit == Limitation::Moves)
        j["moveCount"] = r.Range(2, 20);
    else
        j["duration"] = r.Range(5, 60);
    // Each threshold adds to the one before, so they never fall, though they may be equal. The
    // first is sometimes 0, a score reached before any move.
    const int first = r.Range(0, 3) == 0 ? 0 : r.Range(10, 3000);
    j["firstStarScore"] = first;
    j["secondStarScore"] = first + r.Range(0, 2000);
    j["thirdStarScore"] = j["secondStarScore"].get<int>() + r.Range(0, 4000);
    if (chance(0.3f)) j["buttonPortion"] = r.Range(0.0f, chance(0.2f) ? 1.0f : 0.3f);
    if (target == FieldTarget::Color) {
        nlohmann::ordered_json counts = nlohmann::ordered_json::array();
        // The list has six entries however many colours are in play; those beyond the level's
        // colours stay 0, since no such chip could be collected.
        for (int i = 0; i < 6; ++i)
            counts.push_back(i < colours && chance(0.6f) ? r.Range(1, 25) : 0);
        // If every draw came out 0 there would be nothing to collect, so the first colour gets a
        // count.
        if (std::all_of(counts.begin(), counts.end(), [](const auto& c) { return c == 0; }))
            counts[0] = r.Range(1, 25);
        j["countOfEachTargetCount"] = counts;
    }
    if (target == FieldTarget::SugarDrop) j["targetSugarDropsCount"] = r.Range(1, 4);
    j["slot"] = Rows(slot);
    j["gravity"] = Rows(gravity);
    j["generator"] = Rows(generator);
    j["teleport"] = Rows(teleport);
    j["sugarDrop"] = Rows(sugar);
    j["chip"] = Rows(chip);
    j["jelly"] = Rows(jelly);
    j["block"] = Rows(block);
    j["powerup"] = Rows(powerup);
    j["wallV"] = Rows(wallV);
    j["wallH"] = Rows(wallH);
    return j;
}

}  // namespace cf::test
