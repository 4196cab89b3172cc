/*
 * Feeds JSON documents to the store catalogue parser and reads the errors and warnings it appends
 * to two lists. The shipped store.json must give neither. Small documents, each wrong in one way,
 * must give an error that names the place, while an offer for an unknown item is kept and gives
 * just a warning.
 */
#include "progress/store_catalogue.h"

#include <gtest/gtest.h>

#include "platform/content.h"

namespace cf {
namespace {

using nlohmann::json;

// One joined text lets a search match whichever message holds the fragment, and a failed check
// prints the whole list.
std::string Problems(const std::vector<std::string>& list) {
    std::string all;
    for (const auto& l : list)
        all += l + "\n";
    return all;
}

TEST(StoreCatalogue, TheGameDataReadsCleanly) {
    const std::string path = std::string(CHIPFALL_SOURCE_DATA_DIR) + "/store.json";
    StoreCatalogue c = LoadStoreCatalogue(path);
    std::vector<std::string> errors, warnings;
    // LoadStoreCatalogue returns the catalogue alone, so the same file is parsed a second time to
    // see its errors and warnings.
    ParseStoreCatalogue(ReadJsonFile(path), path, errors, warnings);
    EXPECT_TRUE(errors.empty()) << Problems(errors);
    EXPECT_TRUE(warnings.empty()) << Problems(warnings);
    // Every item the game counts has a name to show.
    for (const char* id : {"live", "seed", "move", "time", "spoon", "finger", "hand", "shaker",
                           "bombs", "ladybird", "rainbow"}) {
        bool found = false;
        for (const ItemInfo& item : c.items)
            found = found || item.id == id;
        EXPECT_TRUE(found) << id;
    }
    bool video = false;
    for (const StoreOffer& o : c.offers)
        video = video || o.rewardedVideo;
    EXPECT_TRUE(video);
}

TEST(StoreCatalogue, EveryProblemIsListedWithItsPlace) {
    struct Case {
        const char* what;
        json doc;
        const char* error;  // a part of the expected message
    };
    // This item and the offer below are valid, so the error in a case comes from the one thing
    // that the case changes.
    const json item = {{"id", "spoon"}, {"name", "勺子"}};
    const json offer = {{"name", "O"}, {"seedsCount", 10}, {"goodId", "spoon"}, {"goodCount", 1}};
    // The JSON library turns a braced list of pairs that start with a string into an object, as it
    // does here. The cases use json::array where they need a list, so that it is not taken for an
    // object.
    auto with = [&](json items, json offers) { return json{{"items", items}, {"offers", offers}}; };
    // Works on a copy of the valid offer. A known key is replaced, so seedsCount goes from 10 to
    // -5, and a new key such as prize is added as a stranger.
    auto offerWith = [&](const char* key, json value) {
        json o = offer;
        o[key] = value;
        return with(json::array({item}), json::array({o}));
    };
    // Positions in the messages count from zero: when the same item stands twice, the second is
    // reported as items[1].
    const Case cases[] = {
        {"not an object", json::array(), "expected an object"},
        {"no items", json{{"offers", json::array()}}, "\"items\" must be a list"},
        {"stranger", json{{"items", json::array()}, {"offers", json::array()}, {"x", 1}},
         "unknown field 'x'"},
        {"item without id", with(json::array({{{"name", "n"}}}), json::array()),
         "items[0]: 'id' is missing"},
        {"item twice", with(json::array({item, item}), json::array()),
         "items[1]: the id 'spoon' is described twice"},
        {"separator in an id", with(json::array({{{"id", "a:b"}, {"name", "n"}}}), json::array()),
         "may not hold ':' or ';'"},
        {"negative price", offerWith("seedsCount", -5), "offers[0] 'O': 'seedsCount' must be"},
        {"price as text", offerWith("seedsCount", "10"), "'seedsCount' must be"},
        {"video flag", offerWith("rewardedVideo", 1), "'rewardedVideo' must be true or false"},
        {"goodId separator", offerWith("goodId", "x;y"), "goodId may not hold"},
        {"offer stranger", offerWith("prize", 1), "unknown field 'prize'"},
        {"offer twice", with(json::array({item}), json::array({offer, offer})),
         "another offer has the name 'O'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors, warnings;
        ParseStoreCatalogue(c.doc, "store.json", errors, warnings);
        // Looks for a fragment of the text, so further errors or a longer wording do not fail the
        // case.
        EXPECT_NE(Problems(errors).find(c.error), std::string::npos) << c.what << ":\n"
                                                                     << Problems(errors);
    }
}

TEST(StoreCatalogue, AnOfferOfAnUndescribedItemIsAWarning) {
    std::vector<std::string> errors, warnings;
    // No item describes gem, yet the offer must stay in the result.
    auto c = ParseStoreCatalogue(
        json{{"items", json::array()},
             {"offers", json::array({{{"name", "O"}, {"goodId", "gem"}, {"goodCount", 1}}})}},
        "store.json", errors, warnings);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'gem'"), std::string::npos);
    ASSERT_EQ(c.offers.size(), 1u);
    // The document names neither panel, so these are the defaults.
    EXPECT_EQ(c.offers[0].panel, "Store");
    EXPECT_EQ(c.offers[0].commentPanel, "StoreComment");
}

}  // namespace
}  // namespace cf
