/*
 * Turns the board and the session in play into text and JSON. One walk over the cells serves the
 * chip, block and jelly pictures, each passing its own rule for a cell's letter, and the summary
 * joins them to the session's counters. The board is read live, so the summary must be taken while
 * it still stands.
 */
#include "session/run_summary.h"

#include <algorithm>

#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/block.h"
#include "chips/branch.h"
#include "chips/chip.h"
#include "chips/jelly.h"
#include "chips/simple_chip.h"
#include "chips/stone_chip.h"
#include "chips/sugar_chip.h"
#include "chips/weed.h"
#include "platform/errors.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/store_catalogue.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"

namespace cf {

// Component tests come before the chipType lookup, and a chip that matches neither gives '?'.
char ChipLetter(const Chip& chip) {
    if (chip.GetComponent<StoneChip>()) return 'S';
    if (chip.GetComponent<SugarChip>()) return 'D';
    if (chip.GetComponent<SimpleChip>()) {
        // The wild id is tested before the colour letters are indexed; id 2, for instance, picks
        // B.
        if (chip.id == Chip::wildId) return '*';
        return chip.IsColored() ? "RGBYPO"[chip.id] : '?';
    }
    static const std::pair<const char*, char> powerups[] = {
        {"SimpleBomb", 'a'}, {"CrossBomb", 'x'},      {"HLineBomb", 'h'},    {"VLineBomb", 'v'},
        {"ColorBomb", 'c'},  {"UltraColorBomb", 'u'}, {"RainbowHeart", 'r'}, {"Ladybird", 'l'}};
    for (auto& [type, letter] : powerups)
        if (chip.chipType == type) return letter;
    return '?';
}

namespace {

// Builds rows from the top down, so cell (x, y) sits at rows[h - 1 - y][x]: on a board 9 high, y =
// 2 is in rows[6]. The callback sees only cells that have a slot; holes become '#' here.
template <class CellText>
std::vector<std::string> Rows(CellText cell) {
    const FieldAssistant& fa = Require(FieldAssistant::main(), "FieldAssistant");
    const int w = fa.width(), h = fa.height();
    std::vector<std::string> rows;
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            Slot* s = Slot::GetSlot(x, y);
            row += s ? cell(*s) : '#';
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<std::string> ChipRows() {
    return Rows([](Slot& s) {
        Chip* c = s.GetChip();
        return c ? ChipLetter(*c) : '.';
    });
}

std::vector<std::string> BlockRows() {
    return Rows([](Slot& s) {
        BlockInterface* b = s.block.get();
        if (!b) return '0';
        // Clamping keeps one character per cell: level 12 prints 9, and a level of 0 or less looks
        // like no block.
        if (auto* block = dynamic_cast<Block*>(b))
            return static_cast<char>('0' + std::clamp(block->level, 0, 9));
        if (dynamic_cast<Weed*>(b)) return 'W';
        if (dynamic_cast<Branch*>(b)) return 'B';
        return '?';
    });
}

std::vector<std::string> JellyRows() {
    return Rows([](Slot& s) {
        Jelly* j = s.jelly.get();
        return j ? static_cast<char>('0' + std::clamp(j->level, 0, 9)) : '0';
    });
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the
// printed fields.
nlohmann::ordered_json RunSummary(int level, const std::string& result, int refusedSwaps) {
    const SessionAssistant& s = Require(SessionAssistant::main(), "SessionAssistant");
    nlohmann::ordered_json j;
    j["level"] = level;
    j["result"] = result;
    j["score"] = s.score;
    j["stars"] = s.stars;
    j["movesCount"] = s.movesCount;
    // A moves level keeps its (unused) duration there: shown, it would read as time left.
    if (LevelProfile::InPlay().limitation == Limitation::Time) j["timeLeft"] = s.timeLeft;
    j["swapEvent"] = s.swapEvent;
    j["refusedSwaps"] = refusedSwaps;
    j["eventCount"] = s.eventCount;
    j["colorTargets"] = s.countOfEachTargetCount;
    j["sugarDelivered"] = s.targetSugarDropsCount;
    j["chips"] = ChipRows();
    j["blocks"] = BlockRows();
    j["jelly"] = JellyRows();
    return j;
}

nlohmann::ordered_json InventorySummary() {
    // Starting from an object makes an empty catalogue print as {} and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const UserProfile* profile = ProfileAssistant::Profile();
    for (const ItemInfo& item : WorldStoreCatalogue(World::Current()).items)
        out[item.id] = profile ? profile->Count(item.id) : 0;
    return out;
}

}  // namespace cf
