/*
 * Reads the "channel" section of settings.json into a ChannelSettings value that starts out
 * holding its defaults. ReadChannelSettings finds and parses the file, then hands the section to
 * ReadSection, which checks the fields one after another. A rejected field is reported and left at
 * its default or empty, and reading goes on, so one run can collect several problems. Problems
 * noted on the nodes stay with the document until TakeProblems moves them to the caller's list at
 * the end.
 */
#include "services/channel_settings.h"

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

constexpr const char* kSection = "channel";

// The length is compared first, so an empty string fails for any length but 0; Digits therefore
// tests for empty before calling this.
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

// An absent key and an empty string both give "" without a report. The id stays text so that its
// leading zeros survive: "000000001" must keep all nine characters.
std::string Digits(const SettingsSection& p, const char* key, size_t length) {
    std::string v = p.String(key).value_or("");
    if (!v.empty() && !AllOf(v, length, IsDigit)) {
        p.Fail(key, "expected " + std::to_string(length) + " decimal digits, got \"" + v + "\"");
        return "";
    }
    return v;
}

// A text field that must pass `ok` when it is given; `rule` says what it must be.
std::string Checked(const SettingsSection& p, const char* key,
                    const std::function<bool(const std::string&)>& ok, const char* rule) {
    std::string v = p.String(key).value_or("");
    if (!v.empty() && !ok(v)) {
        p.Fail(key, rule);
        return "";
    }
    return v;
}

void ReadSection(const SettingsSection& p, ChannelSettings& s) {
    // Lists each key read below, so a new field has to be added here as well as read.
    p.Known({"name", "AppId", "adGameID", "splashAdPosID", "bannerAdPosID", "rewardAdPosID",
             "interstitialAdPosID", "fullVedioAdPosID", "umengKey", "umengChannel", "dfgameurl",
             "privacyPolicyUrl", "appstoreid", "desktop"});
    // An absent name keeps the default, but a given empty one is an error. For "my shop" the space
    // turns `plain` false, the failure is reported and the name stays "desktop".
    if (auto name = p.String("name")) {
        bool plain = !name->empty();
        for (char c : *name)
            plain = plain && (IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              c == '_' || c == '-' || c == '.');
        if (plain)
            s.name = *name;
        else
            p.Fail("name", "expected a channel name of letters, digits, '_', '-' or '.'");
    }
    // Integer() is dereferenced without a test of its own, so the range check has to come first.
    // 9999 is refused and AppId stays 0.
    if (auto v = p.node().Find("AppId")) {
        if (!v->InRange(10000, 99999))
            p.Fail("AppId", "expected an application number of 5 digits");
        else
            s.AppId = static_cast<unsigned>(*v->Integer());
    }
    s.adGameID = Digits(p, "adGameID", 7);
    s.splashAdPosID = Digits(p, "splashAdPosID", 9);
    s.bannerAdPosID = Digits(p, "bannerAdPosID", 9);
    s.rewardAdPosID = Digits(p, "rewardAdPosID", 9);
    s.interstitialAdPosID = Digits(p, "interstitialAdPosID", 9);
    s.fullVedioAdPosID = Digits(p, "fullVedioAdPosID", 9);
    s.umengKey = Checked(
        p, "umengKey", [](const std::string& v) { return AllOf(v, 24, IsHexDigit); },
        "expected 24 hexadecimal digits");
    s.umengChannel = p.String("umengChannel").value_or("");
    s.dfgameurl = Checked(
        p, "dfgameurl", [](const std::string& v) { return IsWebAddress(v); },
        "expected an http or https address");
    s.privacyPolicyUrl = Checked(
        p, "privacyPolicyUrl", [](const std::string& v) { return IsWebAddress(v, true); },
        "expected an https address");
    s.appstoreid = Digits(p, "appstoreid", 10);
    // The value already in `s` goes in as the third argument, so the default durations are written
    // only once, in the struct.
    if (auto d = p.Child("desktop")) {
        d->Known({"rewardAdSeconds", "insertAdSeconds", "splashAdSeconds", "tipsSeconds"});
        s.rewardAdSeconds = StandInSeconds(*d, "rewardAdSeconds", s.rewardAdSeconds);
        s.insertAdSeconds = StandInSeconds(*d, "insertAdSeconds", s.insertAdSeconds);
        s.splashAdSeconds = StandInSeconds(*d, "splashAdSeconds", s.splashAdSeconds);
        s.tipsSeconds = StandInSeconds(*d, "tipsSeconds", s.tipsSeconds);
    }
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
    // An empty dataDir would make the path "/settings.json", at the root of the file system, so it
    // counts as missing. With `ec` the test does not throw, and a failed lookup counts as missing
    // too.
    if (dataDir.empty() || !std::filesystem::exists(path, ec)) {
        if (warnings) warnings->push_back(path + ": missing; the channel is \"" + s.name + "\"");
        return s;
    }
    std::optional<JsonDoc> read = ReadJsonDocOrReport(path, errors);
    if (!read) return s;
    JsonDoc& doc = *read;
    const JsonNode root = doc.Root();
    // Asked only of a document that parsed, so a syntax error does not also bring a complaint
    // about the root's type.
    if (doc.parsed() && !root.IsObject()) root.Problem("expected an object of sections");
    if (doc.parsed() && root.IsObject()) {
        if (auto section = root.Find("channel")) {
            if (section->IsObject())
                ReadSection(SettingsSection(*section, kSection), s);
            else
                section->Problem(std::string(kSection) + ": expected an object");
        } else if (warnings) {
            warnings->push_back(path + ": no \"channel\" section; the channel is \"" + s.name +
                                "\", with no SDK settings");
        }
    }
    // Has to follow all the reading above: the problems reported there reach the caller through
    // this call.
    doc.TakeProblems(errors);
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
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and do not fall under the
    // 0x20 test; they pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' ||
            c == '>')
            return false;
    // A host comes before the path, the query or the fragment.
    const size_t end = url.find_first_of("/?#", rest);
    // After the 8 characters of the https scheme, a host "a.b" followed by "/c" gives rest 8 and
    // end 11, so 3 characters are taken. A slash right at `rest` gives an empty host, which is
    // refused, as is one that starts with a port or an '@'.
    const std::string host = url.substr(rest, end == std::string::npos ? end : end - rest);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

}  // namespace cf
