#pragma once
// The distribution channel the game is built for and its SDK settings, from the "channel"
// section of data/settings.json:
//
//   "channel": {"name": "desktop",
//               "AppId": 10000, "adGameID": "0000000",
//               "splashAdPosID": "000000001", "bannerAdPosID": "000000002", ...,
//               "umengKey": "000000000000000000000000", "umengChannel": "appstore",
//               "dfgameurl": "http://...", "privacyPolicyUrl": "https://...",
//               "appstoreid": "0000000000",
//               "desktop": {"rewardAdSeconds": 5, "insertAdSeconds": 3,
//                           "splashAdSeconds": 2, "tipsSeconds": 2}}
//
// The ids belong to the channel's own account and are configuration, never code. Every field
// is optional; a given one must have its form (an application number of five digits, placement
// ids of nine, a key of 24 hexadecimal digits, http(s) addresses, ...). "desktop" tunes the
// desktop's own stand-in for the channel SDK: how long its simulated ads and toasts last.

#include <string>
#include <vector>

namespace cf {

class World;

struct ChannelSettings {
    std::string name = "desktop";  // what getChannel reports
    unsigned AppId = 0;
    std::string adGameID;
    std::string splashAdPosID;
    std::string bannerAdPosID;
    std::string rewardAdPosID;
    std::string interstitialAdPosID;
    std::string fullVedioAdPosID;
    std::string umengKey;
    std::string umengChannel;
    std::string dfgameurl;
    std::string privacyPolicyUrl;
    std::string appstoreid;

    // The desktop stand-in, in seconds of real time.
    float rewardAdSeconds = 5;
    float insertAdSeconds = 3;
    float splashAdSeconds = 2;
    float tipsSeconds = 2;

    // The world's settings: the defaults until the data is loaded.
    static ChannelSettings& Of(World& world);
};

// Reads the channel section of dataDir/settings.json. A missing file or section gives the
// defaults and, when `warnings` is given, a warning; every problem goes to `errors` with its
// place.
ChannelSettings ReadChannelSettings(const std::string& dataDir, std::vector<std::string>& errors,
                                    std::vector<std::string>* warnings = nullptr);

// Whether `url` is an absolute http or https address (https only with `httpsOnly`) with a host
// and nothing in it that a shell, a header or a terminal would read specially: no spaces,
// quotes, control characters or backslashes.
bool IsWebAddress(const std::string& url, bool httpsOnly = false);

}  // namespace cf
