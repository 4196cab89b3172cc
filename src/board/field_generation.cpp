// Building the board in frames: each step reads the level record for board cell (x, y) at row
// height - 1 - y, and loops run x in the outer and y in the inner loop.

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/content_assistant.h"
#include "board/field.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/level_start_links.h"
#include "board/slot.h"
#include "board/slot_generator.h"
#include "board/slot_gravity.h"
#include "board/slot_teleport.h"
#include "board/utils.h"
#include "chips/block.h"
#include "chips/branch.h"
#include "chips/jelly.h"
#include "chips/weed.h"
#include "platform/clip_rect.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

namespace {

// `known` separates a real code 0 from an unknown code, as both return Bottom. GenerateSlots then
// leaves the template's own gravity in place for an unknown one.
Side GravityOfCode(int code, bool& known) {
    known = true;
    switch (code) {
        case 0:
            return Side::Bottom;
        case 1:
            return Side::Left;
        case 2:
            return Side::Top;
        case 3:
            return Side::Right;
        default:
            known = false;
            return Side::Bottom;
    }
}

// Blockers and jelly lie on their slot, at its position.
template <class T>
T& PlaceOnSlot(const std::string& key, const std::string& name, Slot& slot) {
    SceneObject& o = ContentAssistant::GetItemOf(key, slot.gameObject().position());
    o.SetName(name);
    o.SetParent(&slot.gameObject(), true);
    T* t = o.GetComponent<T>();
    // The message takes the part of the name before the underscore, so "Block_3x4" is reported as
    // a missing Block component.
    if (!t)
        throw DataError("content: template '" + key + "' lacks its " +
                        name.substr(0, name.find('_')) + " component");
    return *t;
}

std::string Cell(int x, int y) {
    return std::to_string(x) + "x" + std::to_string(y);
}

// A cell's edge from its centre: where the walls and the board's frame stand.
constexpr float kCellEdge = 0.353f;

// The board's cells out to their edge walls as rects that do not overlap: each row's runs of
// neighbouring cells, a run that stands on the same run of the row below joined to it. Rows
// that meet share one edge, halfway between them, so no seam shows where two rects meet.
std::vector<Rect> BoardRegion(const std::vector<Slot*>& slots) {
    // The maps are ordered, so rows come from the lowest y upwards and cells from left to right.
    // Finding runs and joining them to the row below both depend on that order.
    std::map<int, std::map<int, Vec2>> rows;  // y -> x -> the cell's middle in the folder
    for (const Slot* s : slots)
        rows[s->y][s->x] = s->gameObject().localPosition().xy();
    // The first cell speaks for its whole row, since GenerateSlots gives all cells of one y the
    // same height.
    auto rowY = [&](int y) { return rows.at(y).begin()->second.y; };
    // With slots 0.7 apart, rows at 0 and 0.7 meet at 0.35. Using the cell edge of 0.353 on both
    // sides would make them overlap by 0.006. The row below counts as present if it has any cell,
    // even where this run stands over a hole.
    auto bottom = [&](int y) {
        return rows.contains(y - 1) ? (rowY(y - 1) + rowY(y)) / 2 : rowY(y) - kCellEdge;
    };
    // The same midpoint as bottom(y + 1), so the upper edge of one row equals the lower edge of
    // the next.
    auto top = [&](int y) {
        return rows.contains(y + 1) ? (rowY(y) + rowY(y + 1)) / 2 : rowY(y) + kCellEdge;
    };
    std::vector<Rect> region;
    // Keyed by the first and last x of a run. The value is an index into `region`, which stays
    // valid while that vector grows.
    std::map<std::pair<int, int>, size_t> open;  // the runs of the row below -> their rects
    int last = 0;
    for (const auto& [y, cells] : rows) {
        std::map<std::pair<int, int>, size_t> runs;
        for (auto at = cells.begin(); at != cells.end();) {
            auto end = std::next(at);
            // Extends the run while x goes up by one: cells 0, 1, 2, 4, 5 give the runs 0 to 2 and
            // 4 to 5.
            while (end != cells.end() && end->first == std::prev(end)->first + 1)
                ++end;
            const std::pair run{at->first, std::prev(end)->first};
            const auto below = open.find(run);
            // Both ends must agree, so a run 0 to 4 over a run 0 to 5 starts a new rect. The test
            // on `last` matters when a whole row is absent: after rows 0 and 1, row 3 must not
            // stretch a rect across the gap.
            if (below != open.end() && last == y - 1) {
                region[below->second].yMax = top(y);
                // The run takes over the rect's index, so the row above can stretch the same rect
                // further.
                runs[run] = below->second;
            } else {
                runs[run] = region.size();
                region.push_back({at->second.x - kCellEdge, bottom(y),
                                  std::prev(end)->second.x + kCellEdge, top(y)});
            }
            at = end;
        }
        // From here on just this row's runs can be continued; a run that found no match above is
        // finished.
        open = std::move(runs);
        last = y;
    }
    return region;
}

// The chips and blockers show only on the board's cells, inside its frame and the walls around
// its holes, which are drawn over them: new chips come in from behind its edge and a blast's
// knock-back throws none over the frame or a hole. A generator's chips also show only once they
// cross the edge they come in by, wherever it lies on the board. Looks only.
void ClipChipsToBoard(SceneObject& folder) {
    const std::vector<Slot*> slots = Slot::all().Slots();
    if (slots.empty()) return;
    auto& clip = folder.AddComponent<ClipRect>();
    clip.SetRects(BoardRegion(slots));
    clip.SetLayers({"Chips", "Blockers"});
    for (Slot* s : slots) {
        if (!s->generator) continue;
        // Gravity points to where chips go, so they come in from the opposite side. This is why
        // the slots must have their gravity before this function runs.
        const Side g = s->slotGravity ? s->slotGravity->gravityDirection : Side::Bottom;
        // The side the chips come from is cut at the cell's edge; the others stay open.
        const float open = ClipRect::kOpen;
        // The rect is measured from the slot's centre. With gravity Left the chips arrive from the
        // right, so xMax becomes 0.353 and the other three sides stay open.
        Rect r{-open, -open, open, open};
        if (g == Side::Bottom) r.yMax = kCellEdge;
        if (g == Side::Top) r.yMin = -kCellEdge;
        if (g == Side::Left) r.xMax = kCellEdge;
        if (g == Side::Right) r.xMin = -kCellEdge;
        auto& cut = s->gameObject().AddComponent<ClipRect>();
        cut.SetRect(r);
        cut.SetLayers({"Chips"});
    }
}

}  // namespace

Routine FieldAssistant::CreateField() {
    // Identifies this construction. A later call raises build_ while this one is suspended and
    // replaces level_, field and the slot folder, so Superseded has to be asked after each wait
    // and before any of them is used again.
    const int build = ++build_;
    Utils::waitingStatus() = "";
    RemoveField();
    level_ = LevelProfile::main();
    if (!level_) throw GameError("no level is chosen to build");
    field = std::make_unique<Field>(level_->width, level_->height);
    field->chipCount = level_->chipCount;
    // Slots come first because everything else is placed on them. Blocks must be recorded before
    // the chips, since the colouring reads them to decide which cells get none.
    co_await GenerateSlots(build);
    if (Superseded(build)) co_return;
    co_await GenerateBlocks(build);
    if (Superseded(build)) co_return;
    // GenerateWalls reads and cuts the links between neighbouring slots, so this has to come
    // before it.
    Slot::Initialize();
    co_await GenerateWalls(build);
    if (Superseded(build)) co_return;
    SlotGravity::Reshading();
    co_await GenerateJelly(build);
    if (Superseded(build)) co_return;
    co_await GenerateChips(build);
    if (Superseded(build)) co_return;
    // Comes after the chips because AddPowerup replaces the chip in the slot and keeps its colour.
    co_await GeneratePowerups(build);
    if (Superseded(build)) co_return;
    PlaceStartUpBoosters();
}

Routine FieldAssistant::GenerateSlots(int build) {
    Utils::waitingStatus() = "";
    // An own reference, so this construction keeps its level alive across frames even if level_ is
    // set to another one meanwhile.
    std::shared_ptr<LevelProfile> level = level_;
    SceneObject& folder = world().CreateObject("Slots");
    Slot::folder() = &folder;
    Slot::all().Clear();
    const int w = level->width, h = level->height;
    for (int x = 0; x < w; ++x) {
        // One column is built per frame. The check that follows comes before the first write to
        // `field`, which may by then belong to a newer construction.
        co_await NextFrame();
        if (Superseded(build)) co_return;
        for (int y = 0; y < h; ++y) {
            const int row = h - 1 - y;
            field->slots(x, y) = level->GetSlot(x, row);
            field->generator(x, y) = level->GetGenerator(x, row);
            field->sugarDrop(x, y) = level->GetSugarDrop(x, row);
            field->teleport(x, y) = level->GetTeleport(x, row);
            // A cell without a slot has its record values stored in the field but gets no object.
            if (!field->slots(x, y)) continue;

            // Centres the board on the origin. With width 9 and an offset of 0.7, x 0 lies at
            // -2.8, x 4 at 0 and x 8 at 2.8; with an even width of 8 the two middle columns lie at
            // -0.35 and 0.35.
            Vec3 p{(x - (w - 1) / 2.0f) * slotoffset, (y - (h - 1) / 2.0f) * slotoffset, 0};
            SceneObject& o = ContentAssistant::GetItemOf("SlotEmpty", p);
            o.SetName(Slot::ObjectName(x, y));
            o.SetParent(&folder, true);
            Slot* slot = o.GetComponent<Slot>();
            if (!slot || !slot->slotForChip || !slot->slotGravity)
                throw DataError(
                    "content: template 'SlotEmpty' needs Slot, SlotForChip and SlotGravity");
            slot->x = x;
            slot->y = y;
            Slot::all().Add(slot);

            if (field->generator(x, y)) o.AddComponent<SlotGenerator>();
            // Values from 1 up are the target's id; anything lower means no teleport.
            if (field->teleport(x, y) >= 1) {
                world().log().Info("Field", "Add teleport");
                if (slot->slotTeleport) slot->slotTeleport->targetID = field->teleport(x, y);
            }
            // Kept until the gravity code has been read, because the marker is turned to match it.
            SceneObject* marker = nullptr;
            if (level->target == FieldTarget::SugarDrop && field->sugarDrop(x, y)) {
                slot->sugarDropSlot = true;
                marker = &ContentAssistant::GetItemOf("SugarDrop", p);
                marker->SetName("SugarDrop");
                marker->SetParent(&o, false);
                marker->SetLocalPosition({0, 0, 0});
            }
            int code = level->GetGravity(x, row);
            bool known = false;
            Side g = GravityOfCode(code, known);
            if (known) slot->slotGravity->gravityDirection = g;
            // The template's own orientation serves for code 0, and an unknown code leaves it
            // unturned too.
            if (marker) {
                if (code == 1) marker->Rotate(-90);
                if (code == 2) marker->Rotate(180);
                if (code == 3) marker->Rotate(90);
            }
        }
    }
    // Runs after the last column because the region needs all slots and the generators' cuts need
    // their gravity.
    ClipChipsToBoard(folder);
}

Routine FieldAssistant::GenerateBlocks(int build) {
    Utils::waitingStatus() = "";
    std::shared_ptr<LevelProfile> level = level_;
    const int w = level->width, h = level->height;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int code = level->GetBlock(x, h - 1 - y);
            // Recorded even where there is no slot or the code matches no blocker below. A code
            // such as 6 makes no object, yet the colouring still leaves that cell without a chip.
            field->blocks(x, y) = code;
            Slot* slot = Slot::GetSlot(x, y);
            if (!slot || code < 1) continue;
            // These codes are the block's level: code 2 makes a Block with level 2. The links and
            // the level are set before Initialize runs.
            if (code >= 1 && code <= 3) {
                Block& b = PlaceOnSlot<Block>("Block", "Block_" + Cell(x, y), *slot);
                slot->block = &b;
                b.slot = slot;
                b.level = code;
                b.Initialize();
            } else if (code == 4) {
                Weed& b = PlaceOnSlot<Weed>("Weed", "Weed_" + Cell(x, y), *slot);
                slot->block = &b;
                b.slot = slot;
                b.Initialize();
            } else if (code == 5) {
                Branch& b = PlaceOnSlot<Branch>("Branch", "Branch_" + Cell(x, y), *slot);
                slot->block = &b;
                b.slot = slot;
                b.Initialize();
            }
            // Reached only for cells with a blocker code, so empty cells cost no frame.
            co_await NextFrame();
            if (Superseded(build)) co_return;
        }
}

Routine FieldAssistant::GenerateWalls(int build) {
    Utils::waitingStatus() = "";
    std::shared_ptr<LevelProfile> level = level_;
    const int w = level->width, h = level->height;
    // The last column is left out, as it has no neighbour on its right. Both wall loops run
    // without waiting, so all links are cut before the first picture is drawn.
    for (int x = 0; x + 1 < w; ++x)
        for (int y = 0; y < h; ++y) {
            field->wallsV(x, y) = level->GetWallV(x, h - 1 - y);
            Slot* s = Slot::GetSlot(x, y);
            if (!field->wallsV(x, y) || !s) continue;
            Slot* right = (*s)[Side::Right];  // before the wall cuts the link
            s->SetWall(Side::Right);
            // The wall is set from both sides, so the link is cut whichever slot is asked.
            if (right) right->SetWall(Side::Left);
        }
    // Row h - 2 - y is the record row of the cell above: at height 9, y 0 reads row 7, which
    // belongs to y 1. The top row is left out, since it would read row -1.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y + 1 < h; ++y) {
            // The wall under the cell above is the wall over this one.
            field->wallsH(x, y) = level->GetWallH(x, h - 2 - y);
            Slot* s = Slot::GetSlot(x, y);
            if (!field->wallsH(x, y) || !s) continue;
            // Read before SetWall for the same reason as the right neighbour above.
            Slot* above = (*s)[Side::Top];
            s->SetWall(Side::Top);
            if (above) above->SetWall(Side::Bottom);
        }

    // One picture per blocked edge, the board's outline included.
    std::unordered_set<Pair> drawn;
    // Held as Refs because the loop waits a frame per slot and a slot may be destroyed in between;
    // such a slot is skipped.
    std::vector<Ref<Slot>> slots;
    for (Slot* s : Slot::all().Slots())
        slots.emplace_back(s);
    for (const Ref<Slot>& ref : slots) {
        co_await NextFrame();
        if (Superseded(build)) co_return;
        Slot* s = ref.get();
        if (!s) continue;
        for (Side side : Utils::straightSides) {
            // A side that still has a link is open. A missing link means a wall, a hole or the
            // edge of the board, and all three get a picture.
            if ((*s)[side]) continue;
            int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
            // Names the edge by the two cells it parts. The outer one is named from its
            // coordinates and needs no slot, so the left edge of (0, 4) has "-1_4" as its other
            // cell.
            Pair edge(s->key(), std::to_string(s->x + dx) + "_" + std::to_string(s->y + dy));
            if (!drawn.insert(edge).second) continue;
            Vec3 local{dx * kCellEdge, dy * kCellEdge, 0};
            SceneObject& wall = ContentAssistant::GetItemOf("Wall", local);
            wall.SetParent(&s->gameObject(), false);
            wall.SetLocalPosition(local);
            wall.SetName(std::string("Wall_") + SideName(side));
            // The template is used unturned on left and right edges; top and bottom edges need a
            // quarter turn.
            if (side == Side::Top || side == Side::Bottom) wall.SetLocalRotation(90);
        }
    }
}

Routine FieldAssistant::GenerateJelly(int build) {
    Utils::waitingStatus() = "";
    std::shared_ptr<LevelProfile> level = level_;
    // For any other target no jelly is made and the field's jellies keep their initial 0.
    if (level->target != FieldTarget::Jelly) co_return;
    const int w = level->width, h = level->height;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int code = level->GetJelly(x, h - 1 - y);
            field->jellies(x, y) = code;
            Slot* slot = Slot::GetSlot(x, y);
            if (!slot || code < 1) continue;
            // Code 1 has its own template; every higher code shares "Jelly".
            Jelly& j = PlaceOnSlot<Jelly>(code == 1 ? "SingleLayerJelly" : "Jelly",
                                          "Jelly_" + Cell(x, y), *slot);
            slot->jelly = &j;
            co_await NextFrame();
            if (Superseded(build)) co_return;
        }
}

Routine FieldAssistant::GenerateChips(int build) {
    Utils::waitingStatus() = "";
    std::shared_ptr<LevelProfile> level = level_;
    const int w = level->width, h = level->height;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            field->chips(x, y) = level->GetChip(x, h - 1 - y);
    // Needs the raw codes of all cells and the recorded blocks. It turns the codes into chip ids
    // in place: level code 3 becomes index 2, and with mask {1, 2, 3, 4, 5, 0} that gives id 3.
    field->FirstChipGeneration();
    co_await NextFrame();
    if (Superseded(build)) co_return;
    // Every chip starts above the middle of the board and travels to its slot.
    const Vec3 start{0, 4, 0};
    for (int x = 0; x < w; ++x) {
        co_await NextFrame();
        if (Superseded(build)) co_return;
        for (int y = 0; y < h; ++y) {
            int block = field->blocks(x, y);
            if (block == 4) continue;
            int c = field->chips(x, y);
            // The colouring set -1 wherever there is no slot, so chip creation is not asked for a
            // missing one. A branch (5) holds a plain chip, while a stone needs a cell free of
            // blockers.
            if (c >= 0 && c != 9 && (block == 0 || block == 5)) GetNewSimpleChip(x, y, start, c);
            if (c == 9 && block == 0) GetNewStone(x, y, start);
        }
    }
}

Routine FieldAssistant::GeneratePowerups(int build) {
    Utils::waitingStatus() = "";
    std::shared_ptr<LevelProfile> level = level_;
    const int w = level->width, h = level->height;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            field->powerUps(x, y) = level->GetPowerup(x, h - 1 - y);
    const SessionAssistant& session = Require(SessionAssistant::main(), "SessionAssistant");
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int code = field->powerUps(x, y);
            if (code < 1 || !Slot::GetSlot(x, y)) continue;
            // The first catalogue entry with this id is used. A code that matches none places
            // nothing, but still takes its frame.
            for (const auto& p : session.powerups)
                if (p.levelEditorID == code) {
                    // Where GenerateChips left a chip, the powerup takes over its colour; in an
                    // empty slot AddPowerup draws one.
                    AddPowerup(x, y, p.name);
                    break;
                }
            co_await NextFrame();
            if (Superseded(build)) co_return;
        }
}

}  // namespace cf
