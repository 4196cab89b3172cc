/*
 * Turns text rows into a level record and then into a live board. The BoardTest constructor loads
 * templates and rules and builds the scene; Build then makes the level, runs CreateField and
 * replaces cells with the fixed chips that the level record leaves random. Level rows count from
 * the top while slot y counts from the bottom, so Build converts between them.
 */
#include "support/board_fixture.h"

#include "board/board_setup.h"
#include "board/content_assistant.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "session/run_summary.h"
#include "session/session_assistant.h"
#include "session/session_rules.h"
#include "session/session_setup.h"

namespace cf::test {

namespace {

// The position in the string is the colour id, so 'B' gives 2. Callers use -1 to tell that a
// letter is not a plain colour.
int ColourOf(char c) {
    static const std::string letters = "RGBYPO";
    auto i = letters.find(c);
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

// Null means the letter names no powerup; Build and Put rely on that as their test.
const char* PowerupOf(char c) {
    switch (c) {
        case 'a':
            return "SimpleBomb";
        case 'x':
            return "CrossBomb";
        case 'h':
            return "HLineBomb";
        case 'v':
            return "VLineBomb";
        case 'c':
            return "ColorBomb";
        case 'u':
            return "UltraColorBomb";
        case 'r':
            return "RainbowHeart";
        case 'l':
            return "Ladybird";
        default:
            return nullptr;
    }
}

}  // namespace

std::shared_ptr<LevelProfile> LevelFromText(const BoardLayout& layout) {
    auto p = std::make_shared<LevelProfile>();
    p->height = static_cast<int>(layout.chips.size());
    // The first row sets the width. A shorter row makes at() throw, and extra characters in a
    // longer one do not reach the level.
    p->width = p->height ? static_cast<int>(layout.chips[0].size()) : 0;
    p->chipCount = layout.chipCount;
    for (int row = 0; row < p->height; ++row)
        for (int x = 0; x < p->width; ++x) {
            char c = layout.chips[row].at(x);
            p->SetSlot(x, row, c != '#');
            p->SetGenerator(x, row, layout.generators && row == 0);
            // Codes are -1 for no chip, 9 for a stone and 0 for a random chip, so "R.S#" becomes
            // 0, -1, 9, -1. The red is put in later by Build.
            p->SetChip(x, row, c == '.' || c == '#' ? -1 : c == 'S' ? 9 : 0);
            if (!layout.blocks.empty()) {
                char b = layout.blocks[row].at(x);
                // Digits 1 to 3 keep their value, W becomes 4 and B becomes 5; other characters
                // mean no block. The blocks need a row for each row of chips.
                p->SetBlock(x, row,
                            b == 'W'                 ? 4
                            : b == 'B'               ? 5
                            : (b >= '1' && b <= '3') ? b - '0'
                                                     : 0);
            }
            if (!layout.jelly.empty()) {
                char j = layout.jelly[row].at(x);
                p->SetJelly(x, row, (j >= '1' && j <= '2') ? j - '0' : 0);
                p->target = FieldTarget::Jelly;
            }
        }
    // Runs last, so it can override whatever the text has set, including the jelly goal.
    if (layout.edit) layout.edit(*p);
    return p;
}

void AddBoardServices(World& world, const std::string& dataDir) {
    world.content().LoadFile(dataDir + "/content.json");
    LoadRules(dataDir + "/rules.json");
    // The scene comes after the rules because the session component takes them when it is added.
    BuildBoardScene(world);
}

void SettleAllChips() {
    for (Slot* s : Slot::all().Slots())
        if (Chip* c = s->GetChip()) {
            // Position alone is not enough: a leftover velocity or gravity flag could set the chip
            // moving again.
            c->gameObject().SetPosition(s->gameObject().position());
            c->move = false;
            c->velocity = 0;
            c->SetGravity(false);
        }
}

std::shared_ptr<LevelProfile> SquareLevel(int size, int goalScore) {
    auto level = std::make_shared<LevelProfile>();
    level->level = 1;
    level->width = level->height = size;
    level->chipCount = 6;
    level->moveCount = 30;
    level->firstStarScore = level->secondStarScore = level->thirdStarScore = goalScore;
    for (int x = 0; x < size; ++x)
        for (int row = 0; row < size; ++row) {
            level->SetSlot(x, row, true);
            level->SetGenerator(x, row, row == 0);
        }
    return level;
}

BoardTest::BoardTest() : dataDir(CHIPFALL_SOURCE_DATA_DIR) {
    AddBoardServices(world(), dataDir);
}

SessionAssistant& BoardTest::session() const {
    return *SessionAssistant::main();
}
FieldAssistant& BoardTest::field() const {
    return *FieldAssistant::main();
}

bool BoardTest::CreateField(float maxGameSeconds) {
    RoutineHandle h = field().StartRoutine(field().CreateField());
    // Gives false when the routine is still running after the allowed time.
    return RunUntil([h] { return h.done(); }, maxGameSeconds);
}

bool BoardTest::Build(const BoardLayout& layout) {
    // CreateField takes no level argument, so the level in play must be set before it runs.
    LevelProfile::main() = LevelFromText(layout);
    SessionAssistant::Reset();
    if (!CreateField()) return false;
    for (int row = 0; row < static_cast<int>(layout.chips.size()); ++row)
        for (int x = 0; x < static_cast<int>(layout.chips[row].size()); ++x) {
            char c = layout.chips[row][x];
            // With three rows, row 0 becomes y 2 and row 2 becomes y 0.
            int y = static_cast<int>(layout.chips.size()) - 1 - row;
            // Stones, random chips and empty cells are left out because the level record already
            // produced them.
            if (c == '*' || c == 'D' || ColourOf(c) >= 0 || PowerupOf(c)) Put(x, y, c);
        }
    if (layout.settle) SettleChips();
    return true;
}

Slot* BoardTest::SlotAt(int x, int y) const {
    return Slot::GetSlot(x, y);
}

Chip* BoardTest::ChipAt(int x, int y) const {
    Slot* s = SlotAt(x, y);
    return s ? s->GetChip() : nullptr;
}

// Returns null without a slot or for an unknown letter; in the second case the old chip is gone
// all the same.
Chip* BoardTest::Put(int x, int y, char letter) {
    Slot* s = SlotAt(x, y);
    if (!s) return nullptr;
    // Destroyed at once, so the slot is free before the new chip is made in it.
    if (Chip* old = s->GetChip()) world().DestroyImmediate(&old->gameObject());
    Vec3 at = s->gameObject().position();
    Chip* c = nullptr;
    if (letter == 'D') {
        c = field().GetSugarChip(x, y, at);
    } else if (letter == 'S') {
        c = field().GetNewStone(x, y, at);
    } else if (const char* p = PowerupOf(letter)) {
        c = field().GetNewBomb(x, y, p, at, 0);
    } else if (letter == '*') {
        c = field().GetNewSimpleChip(x, y, at, 0);
        // The chip is made as colour 0 and becomes wild only through this id.
        c->id = Chip::wildId;
    } else if (ColourOf(letter) >= 0) {
        c = field().GetNewSimpleChip(x, y, at, ColourOf(letter));
    }
    if (c) {
        // Chips put in are at rest even when the layout turns `settle` off.
        c->move = false;
        c->velocity = 0;
        c->SetGravity(false);
    }
    return c;
}

std::vector<std::string> BoardTest::Rows() const {
    return ChipRows();
}

}  // namespace cf::test
