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
#include "platform/scene_object.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "progress/store_catalogue.h"
#include "progress/user_profile.h"
#include "session/session_assistant.h"

namespace cf {

char ChipLetter(const Chip& chip) {
    if (chip.GetComponent<StoneChip>()) return 'S';
    if (chip.GetComponent<SugarChip>()) return 'D';
    if (chip.GetComponent<SimpleChip>()) {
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

template <class CellText>
std::vector<std::string> Rows(CellText cell) {
    FieldAssistant* fa = FieldAssistant::main();
    int w = fa ? fa->width() : 0, h = fa ? fa->height() : 0;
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

nlohmann::ordered_json RunSummary(int level, const std::string& result, int refusedSwaps) {
    SessionAssistant* s = SessionAssistant::main();
    nlohmann::ordered_json j;
    j["level"] = level;
    j["result"] = result;
    j["score"] = s ? s->score : 0;
    j["stars"] = s ? s->stars : 0;
    j["movesCount"] = s ? s->movesCount : 0;
    // A moves level keeps its (unused) duration there: shown, it would read as time left.
    const auto levelInPlay = LevelProfile::main();
    if (s && levelInPlay && levelInPlay->limitation == Limitation::Time)
        j["timeLeft"] = s->timeLeft;
    j["swapEvent"] = s ? s->swapEvent : 0;
    j["refusedSwaps"] = refusedSwaps;
    j["eventCount"] = s ? s->eventCount : 0;
    j["colorTargets"] = s ? nlohmann::json(s->countOfEachTargetCount) : nlohmann::json::array();
    j["sugarDelivered"] = s ? s->targetSugarDropsCount : 0;
    j["chips"] = ChipRows();
    j["blocks"] = BlockRows();
    j["jelly"] = JellyRows();
    return j;
}

nlohmann::ordered_json InventorySummary() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const UserProfile* profile = ProfileAssistant::Profile();
    for (const ItemInfo& item : WorldStoreCatalogue(World::Current()).items)
        out[item.id] = profile ? profile->Count(item.id) : 0;
    return out;
}

}  // namespace cf
