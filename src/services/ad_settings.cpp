#include "services/ad_settings.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "services/settings_fields.h"

namespace cf {

namespace {

constexpr const char* kSection = "settings.json: ads";

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string AdUnit(const Props& p, const char* key) {
    if (!p.Has(key)) p.Fail(key, "missing: the ad unit is configuration of the ad account");
    std::string id = p.String(key, "");
    if (id.empty()) p.Fail(key, "is empty: give the ad unit of the ad account");
    if (!IsAdUnitId(id))
        p.Fail(key, "expected an ad unit \"ca-app-pub-<digits>/<digits>\", got \"" + id + "\"");
    return id;
}

void ReadSection(const nlohmann::json& j, AdSettings& s, std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back(std::string(kSection) + ": expected an object");
        return;
    }
    const Props p(j, kSection);
    ReadField(errors, [&] {
        p.CheckKnown({"BannersId", "InterstitialId", "VideoAdId", "desktop"});
    });
    ReadField(errors, [&] { s.BannersId = AdUnit(p, "BannersId"); });
    ReadField(errors, [&] { s.InterstitialId = AdUnit(p, "InterstitialId"); });
    ReadField(errors, [&] { s.VideoAdId = AdUnit(p, "VideoAdId"); });
    if (!p.Has("desktop")) return;
    ReadField(errors, [&] {
        const Props d = p.Child("desktop");
        d.CheckKnown({"loadSeconds", "interstitialSeconds", "rewardedVideoSeconds"});
        s.loadSeconds = StandInSeconds(d, "loadSeconds", s.loadSeconds);
        s.interstitialSeconds = StandInSeconds(d, "interstitialSeconds", s.interstitialSeconds);
        s.rewardedVideoSeconds = StandInSeconds(d, "rewardedVideoSeconds", s.rewardedVideoSeconds);
    });
}

}  // namespace

AdSettings& AdSettings::Of(World& world) {
    return world.Get<AdSettings>();
}

bool IsAdUnitId(const std::string& id) {
    constexpr std::string_view kPrefix = "ca-app-pub-";
    if (id.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    const std::string_view rest = std::string_view(id).substr(kPrefix.size());
    const size_t slash = rest.find('/');
    return slash != std::string_view::npos && AllDigits(rest.substr(0, slash)) &&
           AllDigits(rest.substr(slash + 1));
}

AdSettings ReadAdSettings(const std::string& dataDir, std::vector<std::string>& errors,
                          std::vector<std::string>* warnings) {
    AdSettings s;
    const std::string path = dataDir + "/settings.json";
    std::error_code ec;
    if (dataDir.empty() || !std::filesystem::exists(path, ec)) {
        if (warnings) warnings->push_back(path + ": missing; no ad units, so no AdMob ads");
        return s;
    }
    nlohmann::json j;
    try {
        j = ReadJsonFile(path);
    } catch (const DataError&) {
        return s;  // the channel's reading of the same file reports it
    }
    if (!j.is_object()) return s;
    if (!j.contains("ads")) {
        if (warnings)
            warnings->push_back(path + ": no \"ads\" section; no ad units, so no AdMob ads");
        return s;
    }
    ReadSection(j["ads"], s, errors);
    return s;
}

}  // namespace cf
