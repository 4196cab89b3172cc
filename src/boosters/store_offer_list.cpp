/*
 * Shows a window of whole rows onto the store's offers. Focus, the wheel and the drag all go
 * through ScrollTo, the one place that changes first_, and it lays out and hides the rows to
 * match. The rows are gathered afresh from the children on each call, so there is no stored list
 * to keep in step. Enabling the list focuses the selected booster's offer.
 */
#include "boosters/store_offer_list.h"

#include <algorithm>
#include <cmath>

#include "boosters/booster_button.h"
#include "platform/input.h"
#include "platform/props.h"
#include "platform/world.h"
#include "progress/kelo_store_purchaser.h"

namespace cf {

void StoreOfferList::Configure(const Props& p) {
    p.CheckKnown({"rowHeight", "viewRows"});
    rowHeight = p.Float("rowHeight", rowHeight);
    viewRows = p.Int("viewRows", viewRows);
    if (rowHeight <= 0) p.Fail("rowHeight", "must be above 0");
    if (viewRows < 1) p.Fail("viewRows", "must be 1 or more");
}

std::vector<KeloStorePurchaser*> StoreOfferList::Rows() const {
    std::vector<KeloStorePurchaser*> out;
    // Children without an offer are passed over, so a row number is not a child index.
    for (SceneObject* child : gameObject().children())
        if (auto* offer = child->GetComponent<KeloStorePurchaser>()) out.push_back(offer);
    return out;
}

void StoreOfferList::ScrollTo(int row) {
    const std::vector<KeloStorePurchaser*> rows = Rows();
    const int count = static_cast<int>(rows.size());
    // With 15 rows and 11 in view the furthest start is 4. With 8 rows the difference is negative
    // and the start stays at 0.
    first_ = std::clamp(row, 0, std::max(count - viewRows, 0));
    for (int i = 0; i < count; ++i) {
        SceneObject& o = rows[static_cast<size_t>(i)]->gameObject();
        // Place 0 is the top of the window and y falls from there: with first_ at 2 and a height
        // of 70, row 5 has place 3 and y -210. Rows outside the window are moved too, but switched
        // off.
        const int place = i - first_;
        o.SetLocalPosition({0, -rowHeight * static_cast<float>(place), o.localPosition().z});
        o.SetActive(place >= 0 && place < viewRows);
    }
}

// With 11 rows in view from row 0, finding row 13 scrolls to 3 (13 - 11 + 1), which makes it the
// last row shown; finding row 5 scrolls nothing.
int StoreOfferList::Focus(const std::string& goodId) {
    const std::vector<KeloStorePurchaser*> rows = Rows();
    int found = -1;
    for (size_t i = 0; i < rows.size() && found < 0; ++i)
        if (!goodId.empty() && rows[i]->goodId == goodId && !rows[i]->rewardedVideo)
            found = static_cast<int>(i);
    // Goes over all the rows, so a mark from an earlier focus is cleared even when nothing was
    // found.
    for (size_t i = 0; i < rows.size(); ++i)
        if (SceneObject* mark = rows[i]->gameObject().Find(kMark))
            mark->SetActive(static_cast<int>(i) == found);
    if (found < 0) {
        ScrollTo(first_);
        return -1;
    }
    // The least scroll that shows the row.
    if (found < first_)
        ScrollTo(found);
    else if (found >= first_ + viewRows)
        ScrollTo(found - viewRows + 1);
    else
        ScrollTo(first_);
    return found;
}

void StoreOfferList::OnEnable() {
    Focus(BoosterButton::boosterSelectedId());
}

void StoreOfferList::Update() {
    if (static_cast<int>(Rows().size()) <= viewRows) return;
    const Input& input = world().input();
    // One row per frame, however far the wheel turned.
    if (const float wheel = input.wheelDelta(); wheel != 0) ScrollTo(first_ + (wheel > 0 ? -1 : 1));
    // A drag by a row's height moves the list a row the same way (y grows upward: dragging up
    // brings the rows below into view).
    const bool touch = input.touchSupported && input.touchCount() > 0;
    const bool held = touch || input.GetMouseButton(0);
    const float y = touch ? input.GetTouch(0).position.y : input.mousePosition().y;
    if (!held) {
        dragging_ = false;
        return;
    }
    // The first held frame only notes where the drag starts, so pressing does not itself move the
    // list.
    if (!dragging_) {
        dragging_ = true;
        dragged_ = 0;
        lastY_ = y;
        return;
    }
    dragged_ += y - lastY_;
    lastY_ = y;
    const float rowPixels = rowHeight * std::fabs(gameObject().lossyScale().y);
    // At zero scale the loop below would never end, since it would subtract nothing each time.
    if (rowPixels <= 0) return;
    // What is less than a row carries over to later frames: at 70 pixels a row, a drag of 150
    // scrolls two rows and keeps 10.
    while (std::fabs(dragged_) >= rowPixels) {
        const int step = dragged_ > 0 ? 1 : -1;
        ScrollTo(first_ + step);
        dragged_ -= static_cast<float>(step) * rowPixels;
    }
}

}  // namespace cf
