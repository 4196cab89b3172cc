#pragma once
// The store: the catalogue of item names and descriptions, and the purchase, which moves a price
// in seeds out of the inventory and a quantity of an item into it. A negative price credits
// seeds, which is how rewarded videos pay. Offers on screen are KeloStorePurchaser components.

#include <string>
#include <vector>

#include "platform/component.h"
#include "progress/store_catalogue.h"

namespace cf {

class KeloStoreAssistant : public Component {
  public:
    using ItemInfo = cf::ItemInfo;

    static KeloStoreAssistant* main();

    std::vector<ItemInfo> items;

    // The first catalogue entry with this id, or null.
    const ItemInfo* GetItemByID(const std::string& id) const;

    // Without enough seeds: shows the page "Store" and changes nothing. Otherwise takes the price
    // from "seed", adds the quantity to the item, refreshes every counter at once, saves the
    // profile at the next frame and plays "Buy". Returns whether the purchase went through.
    static bool Purchase(int price, const std::string& id, int quantity);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cf
