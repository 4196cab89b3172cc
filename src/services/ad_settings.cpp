/*
 * Turns the "ads" section of a settings file into an AdSettings value. ReadAdSettings opens the
 * file and finds the section, ReadSection fills the fields, and AdUnit lets an ad unit through
 * only in its proper form. Problems are gathered in the JSON document and copied to the caller's
 * list at the end.
 */
#include "services/ad_settings.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/settings_section.h"
#include "platform/world.h"
#include "services/settings_fields.h"

namespace cf {

namespace {

constexpr const char* kSection = "ads";

bool AllDigits(std::string_view s) {
    // An empty part doesn't count as digits, so "ca-app-pub-/5" is refused.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Every failed check returns an empty string, so a unit that is not empty has passed IsAdUnitId.
std::string AdUnit(const SettingsSection& p, const char* key) {
    if (!p.Has(key)) {
        p.Fail(key, "missing: the ad unit is configuration of the ad account");
        return "";
    }
    const std::optional<std::string> id = p.String(key);
    if (!id) return "";
    if (id->empty()) {
        p.Fail(key, "is empty: give the ad unit of the ad account");
        return "";
    }
    if (!IsAdUnitId(*id)) {
        p.Fail(key, "expected an ad unit \"ca-app-pub-<digits>/<digits>\", got \"" + *id + "\"");
        return "";
    }
    return *id;
}

void ReadSection(const SettingsSection& p, AdSettings& s) {
    // A key read below belongs in this list too; the same goes for the one under "desktop".
    p.Known({"BannersId", "InterstitialId", "VideoAdId", "desktop"});
    s.BannersId = AdUnit(p, "BannersId");
    s.InterstitialId = AdUnit(p, "InterstitialId");
    s.VideoAdId = AdUnit(p, "VideoAdId");
    if (auto d = p.Child("desktop")) {
        d->Known({"loadSeconds", "interstitialSeconds", "rewardedVideoSeconds"});
        // Each call is handed the field's present value, which in a fresh AdSettings is 1, 3 or 5
        // seconds.
        s.loadSeconds = StandInSeconds(*d, "loadSeconds", s.loadSeconds);
        s.interstitialSeconds = StandInSeconds(*d, "interstitialSeconds", s.interstitialSeconds);
        s.rewardedVideoSeconds = StandInSeconds(*d, "rewardedVideoSeconds", s.rewardedVideoSeconds);
    }
}

}  // namespace

AdSettings& AdSettings::Of(World& world) {
    return world.Get<AdSettings>();
}

bool IsAdUnitId(const std::string& id) {
    constexpr std::string_view kPrefix = "ca-app-pub-";
    // A string shorter than the prefix compares unequal, so the substr below can't run past the
    // end.
    if (id.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    const std::string_view rest = std::string_view(id).substr(kPrefix.size());
    // Splits at the first slash; a second one ends up in the last part and fails there, as in
    // "1/2/3".
    const size_t slash = rest.find('/');
    return slash != std::string_view::npos && AllDigits(rest.substr(0, slash)) &&
           AllDigits(rest.substr(slash + 1));
}

AdSettings ReadAdSettings(const std::string& dataDir, std::vector<std::string>& errors,
                          std::vector<std::string>* warnings) {
    AdSettings s;
    const std::string path = dataDir + "/settings.json";
    std::error_code ec;
    // With an error code exists doesn't throw, and a path that can't be examined counts as
    // missing.
    if (dataDir.empty() || !std::filesystem::exists(path, ec)) {
        if (warnings) warnings->push_back(path + ": missing; no ad units, so no AdMob ads");
        return s;
    }
    std::vector<std::string> unread;  // the channel's reading of the same file reports it
    std::optional<JsonDoc> read = ReadJsonDocOrReport(path, unread);
    if (!read) return s;
    JsonDoc& doc = *read;
    const JsonNode root = doc.Root();
    // The channel's reading of the same file reports what is wrong with the file as a whole:
    // only the section's own problems are listed here.
    if (!doc.parsed() || !root.IsObject()) return s;
    // Remembers how many problems the document already had. With 2 before and 5 after the section
    // is read, only the last 3 go to errors.
    const size_t before = doc.problems().size();
    if (auto section = root.Find("ads")) {
        if (section->IsObject())
            ReadSection(SettingsSection(*section, kSection), s);
        else
            section->Problem(std::string(kSection) + ": expected an object");
    } else if (warnings) {
        warnings->push_back(path + ": no \"ads\" section; no ad units, so no AdMob ads");
    }
    errors.insert(errors.end(), doc.problems().begin() + static_cast<std::ptrdiff_t>(before),
                  doc.problems().end());
    return s;
}

}  // namespace cf
