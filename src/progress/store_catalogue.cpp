/*
 * Turns the store's JSON into lists of items and offers, checking each record as it goes. The
 * parse of a JsonDoc does the work and leaves its problems in the document; the other entry points
 * differ in whether they add those to a list or throw them. Items are read before offers, because
 * offers look up their goodId among the ids the items left behind. A record with a problem is left
 * out, while the records after it are still checked.
 */
#include "progress/store_catalogue.h"

#include <set>

#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/world.h"

namespace cf {

namespace {

// ':' and ';' separate the entries of the saved inventory text ("live:3;seed:120"), and
// InventoryText leaves out an id that holds either. So "spoon" passes, "a:b" does not.
bool GoodId(const std::string& id) {
    return !id.empty() && id.find_first_of(":;") == std::string::npos;
}

// Checked reading of one record; every problem goes to the document with the record's place.
class Record {
  public:
    Record(JsonNode node, std::string what) : node_(node), what_(std::move(what)) {}

    // Once false it stays false, so a caller can read all the fields, gather their messages and
    // decide once at the end whether to keep the record.
    bool ok() const { return ok_; }
    void Error(const std::string& what) { Error(node_, what); }
    void Error(const JsonNode& at, const std::string& what) {
        at.Problem(what_ + what);
        ok_ = false;
    }
    void OnlyFields(std::initializer_list<const char*> known) {
        if (!node_.Known(known)) ok_ = false;
    }
    std::string String(const char* key, const std::string& def, bool required = false) {
        auto v = node_.Find(key);
        if (!v) {
            // A missing optional key gives the default without a message; a value of the wrong
            // type is a problem whether or not the key is required.
            if (required) Error(Quoted(key) + " is missing");
            return def;
        }
        auto s = v->String();
        if (!s) {
            Error(*v, Quoted(key) + " must be a text");
            return def;
        }
        return *s;
    }
    int Count(const char* key, int def) {
        auto v = node_.Find(key);
        if (!v) return def;
        if (!v->InRange(0, 1'000'000'000)) {
            Error(*v, Quoted(key) + " must be a whole number from 0 to 1000000000");
            return def;
        }
        // The range check above has to come first: its upper bound is below the int limit of
        // 2147483647, so the cast loses nothing, and the dereference relies on it having refused
        // anything but a whole number.
        return static_cast<int>(*v->Integer());
    }
    bool Bool(const char* key, bool def) {
        auto v = node_.Find(key);
        if (!v) return def;
        auto b = v->Bool();
        if (!b) {
            Error(*v, Quoted(key) + " must be true or false");
            return def;
        }
        return *b;
    }

  private:
    JsonNode node_;
    std::string what_;  // "items[2]: " and the like, before each message
    bool ok_ = true;
};

}  // namespace

StoreCatalogue ParseStoreCatalogue(JsonDoc& doc, std::vector<std::string>& warnings) {
    StoreCatalogue out;
    const JsonNode root = doc.Root();
    if (!doc.parsed()) return out;
    if (!root.IsObject()) {
        root.Problem("expected an object with \"items\" and \"offers\"");
        return out;
    }
    // This Record is dropped at once and its ok() not asked, so an unlisted top-level field does
    // not keep the items and offers from being read.
    Record(root, "").OnlyFields({"items", "offers", "comment"});

    std::set<std::string> ids;
    auto items = root.Find("items");
    if (!items || !items->IsArray()) {
        (items ? *items : root).Problem("\"items\" must be a list");
    } else {
        const auto list = items->Elements();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            const std::string where = "items[" + std::to_string(i) + "]: ";
            if (!e.IsObject()) {
                e.Problem(where + "expected an object");
                continue;
            }
            Record r(e, where);
            r.OnlyFields({"id", "name", "description"});
            ItemInfo item;
            item.id = r.String("id", "", true);
            item.name = r.String("name", "", true);
            item.description = r.String("description", "");
            if (!item.id.empty() && !GoodId(item.id)) r.Error("the id may not hold ':' or ';'");
            // insert() gives false for an id already in the set: of two "spoon" items the first
            // stays and the second is refused. An id enters the set even when its record is
            // refused for another reason, so offers of it bring no extra warning.
            if (!item.id.empty() && !ids.insert(item.id).second)
                r.Error("the id '" + item.id + "' is described twice");
            if (r.ok()) out.items.push_back(std::move(item));
        }
    }

    std::set<std::string> names;
    auto offers = root.Find("offers");
    if (!offers || !offers->IsArray()) {
        (offers ? *offers : root).Problem("\"offers\" must be a list");
    } else {
        const auto list = offers->Elements();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            std::string where = "offers[" + std::to_string(i) + "]";
            if (!e.IsObject()) {
                e.Problem(where + ": expected an object");
                continue;
            }
            // The name is looked up ahead of the checked reading so that messages can carry it, as
            // in "offers[1] 'VideoSeeds': ...". A name that is not a text is left to r.String
            // below to report.
            if (auto name = e.Find("name"); name && name->IsString())
                where += " '" + *name->String() + "'";
            Record r(e, where + ": ");
            r.OnlyFields({"name", "panel", "commentPanel", "template", "seedsCount", "goodId",
                          "goodCount", "rewardedVideo"});
            StoreOffer offer;
            offer.name = r.String("name", "", true);
            // The fallback is the value StoreOffer starts with, so the default panel names are
            // kept in the struct alone.
            offer.panel = r.String("panel", offer.panel);
            offer.commentPanel = r.String("commentPanel", offer.commentPanel);
            offer.templateKey = r.String("template", "");
            offer.seedsCount = r.Count("seedsCount", 0);
            offer.goodId = r.String("goodId", "", true);
            offer.goodCount = r.Count("goodCount", 0);
            offer.rewardedVideo = r.Bool("rewardedVideo", false);
            if (!offer.goodId.empty() && !GoodId(offer.goodId))
                r.Error("goodId may not hold ':' or ';'");
            if (!offer.name.empty() && !names.insert(offer.name).second)
                r.Error("another offer has the name '" + offer.name + "'");
            // Only a warning: the offer is still added below. Offers already refused are passed
            // over, as their errors matter more.
            if (r.ok() && !offer.goodId.empty() && !ids.count(offer.goodId))
                warnings.push_back(e.Where() + ": " + where + ": the item '" + offer.goodId +
                                   "' has no entry in \"items\" (no name to show)");
            if (r.ok()) out.offers.push_back(std::move(offer));
        }
    }
    return out;
}

StoreCatalogue ParseStoreCatalogue(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors,
                                   std::vector<std::string>& warnings) {
    JsonDoc doc = JsonDoc::FromValue(j, file);
    StoreCatalogue c = ParseStoreCatalogue(doc, warnings);
    doc.TakeProblems(errors);
    return c;
}

StoreCatalogue ReadStoreCatalogue(const std::string& path, std::vector<std::string>& errors,
                                  std::vector<std::string>& warnings) {
    try {
        JsonDoc doc = JsonDoc::ReadFile(path);
        StoreCatalogue c = ParseStoreCatalogue(doc, warnings);
        doc.TakeProblems(errors);
        return c;
    } catch (const DataError& e) {
        // Turns the exception into one more entry of the list, so a check of several files can go
        // on; the caller gets an empty catalogue.
        errors.push_back(e.what());
        return {};
    }
}

StoreCatalogue LoadStoreCatalogue(const std::string& path) {
    JsonDoc doc = JsonDoc::ReadFile(path);
    // The parse needs somewhere to put its warnings; they are dropped here, so a doubtful offer
    // does not stop the loading.
    std::vector<std::string> warnings;
    StoreCatalogue c = ParseStoreCatalogue(doc, warnings);
    // Comes after the whole parse, so the exception can list all the problems found and not just
    // the first.
    doc.ThrowIfProblems();
    return c;
}

// Returns a reference so that loading and sharing can assign a whole catalogue through it.
StoreCatalogue& WorldStoreCatalogue(World& world) {
    return world.Get<StoreCatalogue>();
}

}  // namespace cf
