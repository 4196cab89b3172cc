// Solutions: every match on the board is collected, the best non-overlapping ones are claimed,
// and each claimed one is scored and destroyed, hits the blockers beside it and the jelly under
// it, and leaves the powerup its shape earns where the chip that moved last stood.

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/field_assistant.h"
#include "board/match_grid.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

bool Fits(const Combinations& rule, const Solution& s) {
    if (rule.square) return s.q;
    return (!rule.horizontal || s.h) && (!rule.vertical || s.v) && s.count >= rule.minCount;
}

// Destroys the solution's chips in order; a chip that is no longer matchable stops the pass,
// and what is left is found again later.
void DestroySolution(const Solution& sol, FieldAssistant& field) {
    const float share = std::pow(2.0f, static_cast<float>(sol.count - 3)) /
                        static_cast<float>(std::max(sol.count, 1));
    for (const Ref<Chip>& ref : sol.chips) {
        Chip* c = ref.get();
        if (!c) break;  // destroyed meanwhile: not matchable
        if (c->id != sol.id && c->id != Chip::wildId) continue;
        Slot* s = c->slot();
        if (!s) continue;
        if (!c->IsMatcheble()) break;
        c->SetScore(share);
        const int x = s->x, y = s->y;
        Ref<Slot> slot(s);
        if (!s->block) field.BlockCrush(x, y, true, false);
        c->DestroyChip();
        if (slot && slot->jelly) field.JellyCrush(x, y);
    }
}

void CreatePowerup(Solution& sol, SessionAssistant& session, FieldAssistant& field) {
    // The chip that moved last comes first.
    std::stable_sort(sol.chips.begin(), sol.chips.end(),
                     [](const Ref<Chip>& a, const Ref<Chip>& b) {
                         int ia = a ? a->movementID : -1, ib = b ? b->movementID : -1;
                         return ia > ib;
                     });
    for (const Combinations& rule : session.combinations) {
        if (!Fits(rule, sol)) continue;
        if (rule.tag == "Tag1" || rule.tag == "Tag2" || rule.tag == "Tag3")
            session.world().log().Debug("Session",
                                        std::string("Tag ") + rule.tag.back() + " combination...");
        for (const Ref<Chip>& ref : sol.chips) {
            Chip* c = ref.get();
            Slot* s = c ? c->slot() : nullptr;
            if (!s || c->chipType != "SimpleChip") continue;
            field.GetNewBomb(s->x, s->y, rule.powerup, s->gameObject().position(), sol.id);
            break;
        }
        return;
    }
}

}  // namespace

namespace {
// The reading of the last board at rest on which no cell may match. The match driver looks at
// a resting board every few frames; while it stays as it was, the answer stays none.
struct RestingNoMatch {
    std::optional<MatchGrid::Reading> reading;
};
}  // namespace

std::vector<Solution> SessionAssistant::FindSolutions() {
    std::vector<Solution> found;
    const SlotRegistry& slots = Slot::all();
    const MatchGrid grid(slots, SessionAssistant::main());
    std::optional<MatchGrid::Reading> reading = grid.RestingReading();
    auto& last = world().Get<RestingNoMatch>().reading;
    if (reading && last && *reading == *last) return found;
    bool mayMatch = false;
    for (Slot* s : slots.Slots()) {
        SlotForChip* holder = s->slotForChip.get();
        if (!holder || !holder->GetChip() || !grid.MayMatch(s->x, s->y)) continue;
        mayMatch = true;
        if (auto line = holder->MatchAnaliz()) found.push_back(std::move(*line));
        if (auto square = holder->MatchSquareAnaliz()) found.push_back(std::move(*square));
    }
    if (reading && !mayMatch)
        last = std::move(reading);
    else
        last.reset();
    return found;
}

void SessionAssistant::MatchSolutions(std::vector<Solution> found) {
    if (!isPlaying()) return;
    std::stable_sort(found.begin(), found.end(), [](const Solution& a, const Solution& b) {
        return a.potential > b.potential;
    });
    FieldAssistant& field = Require(FieldAssistant::main(), "FieldAssistant");
    const int w = field.width(), h = field.height();
    std::vector<char> freeCell(static_cast<size_t>(std::max(w * h, 0)), 0);
    auto index = [h](int x, int y) { return static_cast<size_t>(x) * h + y; };
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (Slot* s = Slot::GetSlot(x, y); s && s->GetChip()) freeCell[index(x, y)] = 1;

    // Claiming: a solution that shares a cell with a better one is dropped whole.
    std::vector<Solution> accepted;
    for (Solution& sol : found) {
        bool ok = !sol.chips.empty();
        for (const Ref<Chip>& ref : sol.chips) {
            Slot* s = ref ? ref->slot() : nullptr;
            if (!s || s->x < 0 || s->x >= w || s->y < 0 || s->y >= h ||
                !freeCell[index(s->x, s->y)]) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        for (const Ref<Chip>& ref : sol.chips)
            if (Slot* s = ref->slot()) freeCell[index(s->x, s->y)] = 0;
        accepted.push_back(std::move(sol));
    }

    PlayTally::Current().combinations += static_cast<int>(accepted.size());
    for (Solution& sol : accepted) {
        EventCounter();
        DestroySolution(sol, field);
        CreatePowerup(sol, *this, field);
    }
}

}  // namespace cf
