/*
 * Examines a finished level record and describes in sentences what would spoil it, without playing
 * it or changing it. PlayabilityProblems looks at the level as a whole, its goal, limit, stars and
 * number of cells, mostly through CountCells, and sorts each finding into a kind that Sentence
 * turns into an opening phrase. BuildProblems goes cell by cell and looks for contents that
 * contradict each other. Both gather what they find instead of stopping at the first, and an empty
 * list means nothing was found.
 */
#include "board/level_playability.h"

#include "board/level_profile.h"

namespace cf {

namespace {

// Counts the cells of the board (inside its size, with a slot) for which `test` holds.
template <class Test>
int CountCells(const LevelProfile& l, Test test) {
    int n = 0;
    // Bounded by maxSize as well as by the level's size, so a record whose width or height was set
    // above 12 does not lead the loop off the fixed grid.
    for (int row = 0; row < l.height && row < LevelProfile::maxSize; ++row)
        for (int x = 0; x < l.width && x < LevelProfile::maxSize; ++x)
            if (l.GetSlot(x, row) && test(x, row)) ++n;
    return n;
}

}  // namespace

std::string PlayabilityProblem::Sentence() const {
    switch (kind) {
        case Kind::Unwinnable:
            return "cannot be won as it stands: " + text;
        case Kind::MetAtStart:
            return "meets its goal before the first move: " + text;
        case Kind::Odd:
            // Odd leaves the switch and shares the return below, which also gives a value outside
            // the enum a sentence.
            break;
    }
    return "may not play as meant: " + text;
}

// The checks are independent, so one level can yield several entries; only the goal check depends
// on the target, through the switch.
std::vector<PlayabilityProblem> PlayabilityProblems(const LevelProfile& l) {
    using Kind = PlayabilityProblem::Kind;
    std::vector<PlayabilityProblem> out;
    auto add = [&out](Kind kind, std::string text) { out.push_back({kind, std::move(text)}); };
    // The goal routine wins a level once its goal holds and the score has reached the first
    // star, so a goal that holds from the start leaves the first star as the whole task.
    auto metAtStart = [&](const std::string& goal) {
        // With a first star of 0 the text ends in "at once"; with 500 it names 500 as the score
        // that wins the level.
        add(Kind::MetAtStart,
            goal + "; the level is won " +
                (l.firstStarScore <= 0 ? std::string("at once")
                                       : "as soon as the score reaches the first star (" +
                                             std::to_string(l.firstStarScore) + ")"));
    };
    // Generators are on the top row by default, so this reaches zero when the file switches them
    // off or when their cells have no slot.
    const int generators = CountCells(l, [&](int x, int row) { return l.GetGenerator(x, row); });
    if (generators == 0) add(Kind::Odd, "no generator: the board never gets new chips");

    switch (l.target) {
        case FieldTarget::None:
            break;
        case FieldTarget::Jelly:
            if (CountCells(l, [&](int x, int row) { return l.GetJelly(x, row) > 0; }) == 0)
                metAtStart("a jelly goal, but the board has no jelly");
            break;
        case FieldTarget::Block: {
            auto isBlock = [&](int x, int row) {
                // Only codes 1 to 3 are block layers. A board holding nothing but weeds (4) and
                // branches (5) therefore counts as having no blocks for this goal.
                const int b = l.GetBlock(x, row);
                return b >= 1 && b <= 3;
            };
            if (CountCells(l, isBlock) == 0)
                metAtStart(
                    "a block goal, but the board has no blocks (weeds and branches do not "
                    "count)");
            break;
        }
        case FieldTarget::Color: {
            bool any = false;
            for (int i = 0; i < 6; ++i) {
                const int count = l.GetTargetCount(i);
                // Set even for a colour that is not in play, so such a goal is reported as
                // unwinnable and not also as met at the start.
                any = any || count > 0;
                // Colours are numbered from 0, so chipCount 4 puts 0..3 in play and a goal for
                // colour 4 can never be filled. Each such colour gets its own entry.
                if (count > 0 && i >= l.chipCount)
                    add(Kind::Unwinnable, "a colour goal of " + std::to_string(count) +
                                              " chips of level colour " + std::to_string(i) +
                                              ", but only " + std::to_string(l.chipCount) +
                                              " colours are in play");
            }
            if (!any) metAtStart("a colour goal that asks for no chips");
            break;
        }
        case FieldTarget::SugarDrop:
            // No drop is made for a goal of none, so it needs no exit either.
            if (l.targetSugarDropsCount <= 0)
                metAtStart("a sugar-drop goal of " + std::to_string(l.targetSugarDropsCount) +
                           " drops");
            else if (CountCells(l, [&](int x, int row) { return l.GetSugarDrop(x, row); }) == 0)
                add(Kind::Unwinnable, "a sugar-drop goal, but the board has no sugar-drop exit");
            break;
    }

    // Counts slots, not width times height, so holes bring a large board under the limit.
    const int cells = CountCells(l, [](int, int) { return true; });
    // The limit itself is allowed: three colours on a full 8 x 8 board (64 cells) pass, on a full
    // 9 x 9 board (81) they are reported.
    if (l.chipCount <= 3 && cells > kMostCellsForThreeColours)
        add(Kind::Unwinnable, std::to_string(l.chipCount) + " colours on a board of " +
                                  std::to_string(cells) +
                                  " cells: the refills keep matching and the cascade may never "
                                  "end (four colours, or " +
                                  std::to_string(kMostCellsForThreeColours) + " cells at most)");
    // Equal neighbours pass: 100, 100, 200 is in order, 200, 100, 300 is not.
    if (l.firstStarScore > l.secondStarScore || l.secondStarScore > l.thirdStarScore)
        add(Kind::Odd, "star scores out of order (" + std::to_string(l.firstStarScore) + ", " +
                           std::to_string(l.secondStarScore) + ", " +
                           std::to_string(l.thirdStarScore) + ")");
    // Only the amount of the limit in use is judged, so a timed level may have a moveCount of 0.
    if (l.limitation == Limitation::Moves && l.moveCount <= 0)
        add(Kind::Unwinnable, "a move limit of " + std::to_string(l.moveCount) + " moves");
    if (l.limitation == Limitation::Time && l.duration <= 0)
        add(Kind::Unwinnable, "a time limit of " + std::to_string(l.duration) + " seconds");
    return out;
}

std::vector<std::string> BuildProblems(const LevelProfile& l,
                                       const std::map<int, std::string>& colouredPowerups) {
    std::vector<std::string> out;
    for (int row = 0; row < l.height && row < LevelProfile::maxSize; ++row)
        for (int x = 0; x < l.width && x < LevelProfile::maxSize; ++x) {
            // x counts from 0 but the row from 1, so the cell at x 1 in the third row reads "x 1,
            // row 3".
            const std::string at = "x " + std::to_string(x) + ", row " + std::to_string(row + 1);
            const bool slot = l.GetSlot(x, row);
            const int block = l.GetBlock(x, row);
            // A branch always holds a chip, which needs a slot.
            if (block == 5 && !slot)
                out.push_back(at + ": a branch (block 5) on a cell without a slot");
            // A preset powerup takes the colour of the chip it replaces; a stone has none. (A cell
            // without a chip gives it a random colour.)
            const auto coloured = colouredPowerups.find(l.GetPowerup(x, row));
            // Powerup codes absent from the map need no colour and pass. This test requires a slot
            // and the branch test above requires none, so a cell gives one sentence at most.
            if (slot && coloured != colouredPowerups.end() && l.GetChip(x, row) == 9 && block == 0)
                out.push_back(at + ": the powerup " + coloured->second + " (powerup " +
                              std::to_string(coloured->first) +
                              ") needs a colour, and the stone on its cell has none");
        }
    return out;
}

}  // namespace cf
