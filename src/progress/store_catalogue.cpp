#include "progress/store_catalogue.h"

#include <set>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/world.h"

namespace cf {

namespace {

bool GoodId(const std::string& id) {
    return !id.empty() && id.find_first_of(":;") == std::string::npos;
}

// Checked reading of one record; every problem goes to `errors` with the record's place.
class Reader {
  public:
    Reader(const nlohmann::json& j, std::string where, std::vector<std::string>& errors)
        : j_(j), where_(std::move(where)), errors_(errors) {}

    bool ok() const { return ok_; }
    void Error(const std::string& what) {
        errors_.push_back(where_ + ": " + what);
        ok_ = false;
    }
    void OnlyFields(std::initializer_list<const char*> known) {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool found = false;
            for (const char* k : known)
                found = found || it.key() == k;
            if (!found) Error("unknown field '" + it.key() + "'");
        }
    }
    std::string String(const char* key, const std::string& def, bool required = false) {
        if (!j_.contains(key)) {
            if (required) Error(Quoted(key) + " is missing");
            return def;
        }
        if (!j_[key].is_string()) {
            Error(Quoted(key) + " must be a text");
            return def;
        }
        return j_[key].get<std::string>();
    }
    int Count(const char* key, int def) {
        if (!j_.contains(key)) return def;
        const auto& v = j_[key];
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1'000'000'000) {
            Error(Quoted(key) + " must be a whole number from 0 to 1000000000");
            return def;
        }
        return v.get<int>();
    }
    bool Bool(const char* key, bool def) {
        if (!j_.contains(key)) return def;
        if (!j_[key].is_boolean()) {
            Error(Quoted(key) + " must be true or false");
            return def;
        }
        return j_[key].get<bool>();
    }

  private:
    const nlohmann::json& j_;
    std::string where_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
};

}  // namespace

StoreCatalogue ParseStoreCatalogue(const nlohmann::json& j, const std::string& file,
                                   std::vector<std::string>& errors,
                                   std::vector<std::string>& warnings) {
    StoreCatalogue out;
    if (!j.is_object()) {
        errors.push_back(file + ": expected an object with \"items\" and \"offers\"");
        return out;
    }
    Reader(j, file, errors).OnlyFields({"items", "offers", "comment"});

    std::set<std::string> ids;
    if (!j.contains("items") || !j["items"].is_array()) {
        errors.push_back(file + ": \"items\" must be a list");
    } else {
        for (size_t i = 0; i < j["items"].size(); ++i) {
            const auto& e = j["items"][i];
            std::string where = file + ": items[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                errors.push_back(where + ": expected an object");
                continue;
            }
            Reader r(e, where, errors);
            r.OnlyFields({"id", "name", "description"});
            ItemInfo item;
            item.id = r.String("id", "", true);
            item.name = r.String("name", "", true);
            item.description = r.String("description", "");
            if (!item.id.empty() && !GoodId(item.id)) r.Error("the id may not hold ':' or ';'");
            if (!item.id.empty() && !ids.insert(item.id).second)
                r.Error("the id '" + item.id + "' is described twice");
            if (r.ok()) out.items.push_back(std::move(item));
        }
    }

    std::set<std::string> names;
    if (!j.contains("offers") || !j["offers"].is_array()) {
        errors.push_back(file + ": \"offers\" must be a list");
    } else {
        for (size_t i = 0; i < j["offers"].size(); ++i) {
            const auto& e = j["offers"][i];
            std::string where = file + ": offers[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                errors.push_back(where + ": expected an object");
                continue;
            }
            if (e.contains("name") && e["name"].is_string())
                where += " '" + e["name"].get<std::string>() + "'";
            Reader r(e, where, errors);
            r.OnlyFields({"name", "panel", "commentPanel", "template", "seedsCount", "goodId",
                          "goodCount", "rewardedVideo"});
            StoreOffer offer;
            offer.name = r.String("name", "", true);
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
            if (r.ok() && !offer.goodId.empty() && !ids.count(offer.goodId))
                warnings.push_back(where + ": the item '" + offer.goodId +
                                   "' has no entry in \"items\" (no name to show)");
            if (r.ok()) out.offers.push_back(std::move(offer));
        }
    }
    return out;
}

StoreCatalogue LoadStoreCatalogue(const std::string& path) {
    std::vector<std::string> errors, warnings;
    StoreCatalogue c = ParseStoreCatalogue(ReadJsonFile(path), path, errors, warnings);
    if (!errors.empty()) {
        std::string all = errors.front();
        for (size_t i = 1; i < errors.size(); ++i)
            all += "\n" + errors[i];
        throw DataError(all);
    }
    return c;
}

StoreCatalogue& WorldStoreCatalogue(World& world) {
    return world.Get<StoreCatalogue>();
}

}  // namespace cf
