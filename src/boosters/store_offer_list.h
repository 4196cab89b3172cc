#pragma once
// The store's offers, one row under the other, kept inside the store's window: when there are
// more rows than `viewRows` the list shows that many at a time and the wheel (or a drag of a row's
// height) scrolls it. Each time the store opens, the offer of the selected booster
// (BoosterButton::boosterSelectedId, a booster pressed with none in stock) is brought into view
// and marked; every other row is unmarked.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class KeloStorePurchaser;

class StoreOfferList : public Component {
  public:
    // A row's child shown on the offer of the selected booster.
    static constexpr const char* kMark = "Mark";

    float rowHeight = 70;  // the rows' spacing, in the list's units
    int viewRows = 11;     // rows the window shows at once

    // The offer rows, in list order (the children that carry an offer).
    std::vector<KeloStorePurchaser*> Rows() const;
    int first() const { return first_; }
    // Shows the rows from `row` on (kept within the list), each in its place.
    void ScrollTo(int row);
    // Brings the first offer of `goodId` (not a video) into view and marks it alone; "" or an
    // item no offer sells marks none and leaves the list where it is. Returns the row, or -1.
    int Focus(const std::string& goodId);

    // Reads "rowHeight" and "viewRows" (1 or more).
    void Configure(const Props& p) override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    int first_ = 0;
    float dragged_ = 0;  // pixels of a drag not yet turned into rows
    bool dragging_ = false;
    float lastY_ = 0;
};

}  // namespace cf
