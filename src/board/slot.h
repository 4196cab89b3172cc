#pragma once
// A board cell as a scene object: its coordinates, its neighbours in the eight directions (cut
// where walls stand), the blocker and jelly lying on it, and through its chip holder the chip
// that belongs to it. Slot::all registers the slots of the level in play by "x_y".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/side.h"
#include "platform/component.h"
#include "platform/object.h"
#include "session/session_records.h"

namespace cf {

class BlockInterface;
class Chip;
class Jelly;
class SceneObject;
class Slot;
class SlotForChip;
class SlotGenerator;
class SlotGravity;
class SlotTeleport;

// The slots of the board in the order they were registered (which is the order loops walk
// them), found by key or by cell.
class SlotRegistry {
  public:
    // A key that is already registered is a GameError.
    void Add(Slot* slot);
    void Clear();
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    Slot* Find(int x, int y) const {
        const size_t* i = IndexOf(x, y);
        return i ? order_[*i].get() : nullptr;
    }
    Slot* Find(const std::string& key) const;  // "x_y"
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // Raised by every Add and Clear: what was found in the registry before may have changed.
    unsigned long long version() const { return version_; }
    // Every registered slot still alive, in registration order.
    std::vector<Slot*> Slots() const;

  private:
    // Cells of a board (and a margin) are found through a flat table, the rest through a map:
    // the match analysis looks cells up all the time.
    static constexpr int kDense = 16;
    static bool Dense(int x, int y) { return x >= 0 && x < kDense && y >= 0 && y < kDense; }
    static uint64_t CellKey(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    const size_t* IndexOf(int x, int y) const {
        if (Dense(x, y)) {
            const size_t& i = dense_[x * kDense + y];
            return i == kNone ? nullptr : &i;
        }
        return IndexOfSparse(x, y);
    }
    const size_t* IndexOfSparse(int x, int y) const;

    std::vector<Ref<Slot>> order_;
    unsigned long long version_ = 0;
    std::array<size_t, kDense* kDense> dense_ = Empty();
    std::unordered_map<uint64_t, size_t> byCell_;
    static constexpr size_t kNone = ~size_t{0};
    static constexpr std::array<size_t, kDense * kDense> Empty() {
        std::array<size_t, kDense * kDense> a{};
        for (auto& v : a)
            v = kNone;
        return a;
    }
};

class Slot : public Component {
  public:
    bool gravity = true;  // chips may move into and through; off while a blocker stands here
    bool generator = false;
    bool teleportTarget = false;
    Ref<Jelly> jelly;
    Ref<BlockInterface> block;
    int x = 0;
    int y = 0;
    std::array<Ref<Slot>, kSideCount> nearSlot{};  // by Side; Null is always empty
    std::array<bool, kSideCount> wallMask{};       // straight sides only
    Ref<SlotForChip> slotForChip;
    Ref<SlotGravity> slotGravity;
    Ref<SlotTeleport> slotTeleport;
    Ref<SlotGenerator> slotGenerator;  // set by the generator as it wakes up
    bool sugarDropSlot = false;

    static SlotRegistry& all();
    // The container "Slots" under which the whole board lives.
    static Ref<SceneObject>& folder();

    std::string key() const { return std::to_string(x) + "_" + std::to_string(y); }
    Slot* operator[](Side s) const {
        const int i = SideIndex(s);
        return i > 0 && i < kSideCount ? nearSlot[i].get() : nullptr;
    }

    // Links every registered slot to its neighbours and records the falling directions; runs
    // once per board, before the walls are placed. A second run over the same slots is a
    // GameError.
    static void Initialize();
    static Slot* GetSlot(int x, int y);
    // The slot object named "Slot_<x+dx>x<y+dy>" in the scene, or null.
    static Slot* FindNearSlot(int x, int y, Side side);
    static std::string ObjectName(int x, int y) {
        return "Slot_" + std::to_string(x) + "x" + std::to_string(y);
    }

    // A wall on a straight side: cuts the link across it both ways, and a diagonal link once
    // both straight sides of that corner are walled.
    void SetWall(Side side);

    inline Chip* GetChip() const;
    // Makes `c` this slot's chip and writes its id and power id into the logical field.
    void SetChip(Chip* c);
    // Adds scoreC x s (halves to even) to the score, with a bubble at the slot.
    void SetScore(float s);

    bool GetShadow() const;
    // This cell's chip, links or gate for chips changed: the gravity of this cell and of the
    // cells around it (the ones whose falling rules read it) and its generator look again.
    void ContentsChanged();
    // Whether a chip upstream is about to come down into this slot.
    bool GetChipShadow() const;

  protected:
    void Awake() override;

  private:
    bool linked_ = false;
    // The registered slots of the eight cells around, by place, as the registry stood at
    // `aroundVersion_` (ContentsChanged wakes them on every change of the cell).
    std::array<Ref<Slot>, 8> around_{};
    unsigned long long aroundVersion_ = ~0ull;
};

class SlotForChip : public Component {
  public:
    Ref<Chip> chip;
    Ref<Slot> slot;

    Slot* operator[](Side s) const { return slot ? (*slot)[s] : nullptr; }
    Chip* GetChip() const { return chip.get(); }
    // Takes `c` from the holder it belonged to (clearing that cell of the logical field) and
    // re-parents it here; its world position stays, travelling there is the motion's job.
    void SetChip(Chip* c);

    // The line match through this holder's chip, or none.
    std::optional<Solution> MatchAnaliz();
    // The 2 x 2 square matches containing this holder's chip, or none.
    std::optional<Solution> MatchSquareAnaliz();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

Chip* Slot::GetChip() const {
    SlotForChip* holder = slotForChip.get();
    return holder ? holder->chip.get() : nullptr;
}

}  // namespace cf
