#pragma once
// The store's data, from data/store.json: the catalogue of items (display name and description
// of every inventory id) and the offers placed on the screens.
//
//   {"items":  [{"id": "spoon", "name": "勺子", "description": "..."}],
//    "offers": [{"name": "OfferSpoon", "panel": "Store", "seedsCount": 120,
//                "goodId": "spoon", "goodCount": 3},
//               {"name": "VideoSeeds", "panel": "Store", "seedsCount": 50,
//                "goodId": "seed", "goodCount": 0, "rewardedVideo": true}]}
//
// An offer sells goodCount of goodId for seedsCount seeds; a rewarded-video offer instead grants
// seedsCount seeds and goodCount of goodId once a video has been watched. "panel" names the panel
// the offer stands on (default "Store"), "commentPanel" the panel that shows its messages
// (default "StoreComment"), and "template" an optional content template giving its looks.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cf {

class JsonDoc;

class World;

struct ItemInfo {
    std::string name;
    std::string id;
    std::string description;
};

struct StoreOffer {
    std::string name;
    std::string panel = "Store";
    std::string commentPanel = "StoreComment";
    std::string templateKey;
    int seedsCount = 0;
    std::string goodId;
    int goodCount = 0;
    bool rewardedVideo = false;
};

struct StoreCatalogue {
    std::vector<ItemInfo> items;
    std::vector<StoreOffer> offers;
};

// Reads the catalogue, adding every problem to `errors` (and doubtful points, such as an offer
// of an item the catalogue does not describe, to `warnings`), each naming the file and the place.
StoreCatalogue ParseStoreCatalogue(JsonDoc& doc, std::vector<std::string>& warnings);
// The same for a value in memory (no lines and columns), problems onto `errors`.
StoreCatalogue ParseStoreCatalogue(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors,
                                   std::vector<std::string>& warnings);
// Reads the file, adding every problem, the file's own included, to `errors`.
StoreCatalogue ReadStoreCatalogue(const std::string& path, std::vector<std::string>& errors,
                                  std::vector<std::string>& warnings);
// Reads the file; throws DataError listing the problems.
StoreCatalogue LoadStoreCatalogue(const std::string& path);

// The catalogue of the world, as the data loader left it.
StoreCatalogue& WorldStoreCatalogue(World& world);

}  // namespace cf
