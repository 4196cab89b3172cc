#include "board/field.h"

#include <string>

#include "platform/errors.h"
#include "platform/world.h"
#include "session/session_assistant.h"

namespace cf {

Field::Field(int w, int h)
    : width(w),
      height(h),
      slots(w, h),
      teleport(w, h),
      generator(w, h),
      sugarDrop(w, h),
      chips(w, h),
      powerUps(w, h),
      blocks(w, h),
      jellies(w, h),
      wallsH(w, h),
      wallsV(w, h) {}

void Field::NewRandomChip(int x, int y, bool unmatching) {
    if (chips(x, y) == -1) return;
    Random& random = World::Current().random();
    chips(x, y) = random.Range(1, chipCount);
    if (!unmatching) return;

    const int around[4] = {GetChip(x, y + 1), GetChip(x + 1, y), GetChip(x, y - 1),
                           GetChip(x - 1, y)};
    auto clashes = [&](int code) {
        for (int n : around)
            if (n == code) return true;
        return false;
    };
    // With fewer than five colours the neighbours may already show every colour in play; the
    // redraw could then never end, so the first draw stays.
    bool possible = false;
    for (int code = 1; code <= chipCount; ++code)
        if (!clashes(code)) possible = true;
    if (!possible) {
        ++unavoidableRepeats;
        World::Current().log().Warning("Field", "no colour differs from every neighbour at (" +
                                                    std::to_string(x) + ", " + std::to_string(y) +
                                                    "); a repeat is left there");
        return;
    }
    while (clashes(chips(x, y)))
        chips(x, y) = random.Range(1, chipCount);
}

std::array<int, 6> Field::FirstChipGeneration() {
    // Marking: no chip where there is no cell or a blocker other than a branch fills it; a
    // branch always holds a chip.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            int b = blocks(x, y);
            if (!slots(x, y) || (b > 0 && b != 5)) chips(x, y) = -1;
            if (b == 5 && chips(x, y) == -1) chips(x, y) = 0;
        }
    // Colouring, column by column from the bottom.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (chips(x, y) == 0) NewRandomChip(x, y, true);
    // Level colour codes 1..6 become level colour indexes 0..5.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            int& c = chips(x, y);
            if (c > 0 && c != 9) c -= 1;
        }
    // The mask: a shuffle that never leaves an entry in place (j < i), so it is always one
    // cycle through all six colours.
    std::array<int, 6> mask = {0, 1, 2, 3, 4, 5};
    Random& random = World::Current().random();
    for (int i = 5; i >= 1; --i) {
        int j = random.Range(0, i - 1);
        std::swap(mask[i], mask[j]);
    }
    // A plain record, also coloured where no session is (its own tests): the session keeps the
    // mask for the chips made later.
    if (SessionAssistant* session = SessionAssistant::main()) session->colorMask = mask;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            int& c = chips(x, y);
            if (c > 5 && c != 9)
                throw DataError("the level's chip code " + std::to_string(c + 1) + " at (" +
                                std::to_string(x) + ", " + std::to_string(y) + ") names no colour");
            if (c >= 0 && c != 9) c = mask[c];
        }
    return mask;
}

}  // namespace cf
