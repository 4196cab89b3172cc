#include "services/channel_settings.h"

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

constexpr const char* kSection = "settings.json: channel";

bool AllOf(const std::string& s, size_t length, const std::function<bool(char)>& ok) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Digits(const Props& p, const char* key, size_t length) {
    std::string v = p.String(key, "");
    if (!v.empty() && !AllOf(v, length, IsDigit))
        p.Fail(key, "expected " + std::to_string(length) + " decimal digits, got \"" + v + "\"");
    return v;
}

void ReadSection(const nlohmann::json& j, ChannelSettings& s, std::vector<std::string>& errors) {
    const Props p(j, kSection);
    if (!j.is_object()) {
        errors.push_back(std::string(kSection) + ": expected an object");
        return;
    }
    ReadField(errors, [&] {
        p.CheckKnown({"name", "AppId", "adGameID", "splashAdPosID", "bannerAdPosID",
                      "rewardAdPosID", "interstitialAdPosID", "fullVedioAdPosID", "umengKey",
                      "umengChannel", "dfgameurl", "privacyPolicyUrl", "appstoreid", "desktop"});
    });
    ReadField(errors, [&] {
        s.name = p.String("name", s.name);
        bool plain = !s.name.empty();
        for (char c : s.name)
            plain = plain && (IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              c == '_' || c == '-' || c == '.');
        if (!plain) p.Fail("name", "expected a channel name of letters, digits, '_', '-' or '.'");
    });
    ReadField(errors, [&] {
        if (!p.Has("AppId")) return;
        const nlohmann::json& v = j["AppId"];
        if (!v.is_number_integer() || v.get<long long>() < 10000 || v.get<long long>() > 99999)
            p.Fail("AppId", "expected an application number of 5 digits");
        s.AppId = v.get<unsigned>();
    });
    ReadField(errors, [&] { s.adGameID = Digits(p, "adGameID", 7); });
    ReadField(errors, [&] { s.splashAdPosID = Digits(p, "splashAdPosID", 9); });
    ReadField(errors, [&] { s.bannerAdPosID = Digits(p, "bannerAdPosID", 9); });
    ReadField(errors, [&] { s.rewardAdPosID = Digits(p, "rewardAdPosID", 9); });
    ReadField(errors, [&] { s.interstitialAdPosID = Digits(p, "interstitialAdPosID", 9); });
    ReadField(errors, [&] { s.fullVedioAdPosID = Digits(p, "fullVedioAdPosID", 9); });
    ReadField(errors, [&] {
        s.umengKey = p.String("umengKey", "");
        if (!s.umengKey.empty() && !AllOf(s.umengKey, 24, IsHexDigit))
            p.Fail("umengKey", "expected 24 hexadecimal digits");
    });
    ReadField(errors, [&] { s.umengChannel = p.String("umengChannel", ""); });
    ReadField(errors, [&] {
        s.dfgameurl = p.String("dfgameurl", "");
        if (!s.dfgameurl.empty() && !IsWebAddress(s.dfgameurl))
            p.Fail("dfgameurl", "expected an http or https address");
    });
    ReadField(errors, [&] {
        s.privacyPolicyUrl = p.String("privacyPolicyUrl", "");
        if (!s.privacyPolicyUrl.empty() && !IsWebAddress(s.privacyPolicyUrl, true))
            p.Fail("privacyPolicyUrl", "expected an https address");
    });
    ReadField(errors, [&] { s.appstoreid = Digits(p, "appstoreid", 10); });
    if (!p.Has("desktop")) return;
    ReadField(errors, [&] {
        const Props d = p.Child("desktop");
        d.CheckKnown({"rewardAdSeconds", "insertAdSeconds", "splashAdSeconds", "tipsSeconds"});
        s.rewardAdSeconds = StandInSeconds(d, "rewardAdSeconds", s.rewardAdSeconds);
        s.insertAdSeconds = StandInSeconds(d, "insertAdSeconds", s.insertAdSeconds);
        s.splashAdSeconds = StandInSeconds(d, "splashAdSeconds", s.splashAdSeconds);
        s.tipsSeconds = StandInSeconds(d, "tipsSeconds", s.tipsSeconds);
    });
}

}  // namespace

ChannelSettings& ChannelSettings::Of(World& world) {
    return world.Get<ChannelSettings>();
}

ChannelSettings ReadChannelSettings(const std::string& dataDir, std::vector<std::string>& errors,
                                    std::vector<std::string>* warnings) {
    ChannelSettings s;
    const std::string path = dataDir + "/settings.json";
    std::error_code ec;
    if (dataDir.empty() || !std::filesystem::exists(path, ec)) {
        if (warnings) warnings->push_back(path + ": missing; the channel is \"" + s.name + "\"");
        return s;
    }
    nlohmann::json j;
    try {
        j = ReadJsonFile(path);
    } catch (const DataError& e) {
        errors.push_back(e.what());
        return s;
    }
    if (!j.is_object()) {
        errors.push_back(path + ": expected an object of sections");
        return s;
    }
    if (!j.contains("channel")) {
        if (warnings)
            warnings->push_back(path + ": no \"channel\" section; the channel is \"" + s.name +
                                "\", with no SDK settings");
        return s;
    }
    ReadSection(j["channel"], s, errors);
    return s;
}

bool IsWebAddress(const std::string& url, bool httpsOnly) {
    auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    size_t rest = 0;
    if (lower(url.substr(0, 8)) == "https://")
        rest = 8;
    else if (!httpsOnly && lower(url.substr(0, 7)) == "http://")
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' ||
            c == '>')
            return false;
    // A host comes before the path, the query or the fragment.
    const size_t end = url.find_first_of("/?#", rest);
    const std::string host = url.substr(rest, end == std::string::npos ? end : end - rest);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

}  // namespace cf
