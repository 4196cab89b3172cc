#pragma once
// The ad service's settings, from the "ads" section of data/settings.json:
//
//   "ads": {"BannersId": "ca-app-pub-0000000000000000/0000000001",
//           "InterstitialId": "ca-app-pub-0000000000000000/0000000002",
//           "VideoAdId": "ca-app-pub-0000000000000000/0000000003",
//           "desktop": {"loadSeconds": 1, "interstitialSeconds": 3, "rewardedVideoSeconds": 5}}
//
// The three ad units belong to the game's ad account and are configuration, never code: each
// must be given and have an ad unit's form ("ca-app-pub-", digits, "/", digits). "desktop" times
// the desktop's stand-in for the ad service (seconds of the world's unscaled clock).

#include <string>
#include <vector>

namespace cf {

class World;

struct AdSettings {
    std::string BannersId;
    std::string InterstitialId;
    std::string VideoAdId;

    // The desktop stand-in.
    float loadSeconds = 1;
    float interstitialSeconds = 3;
    float rewardedVideoSeconds = 5;

    // The world's settings: no ad units until the data is loaded.
    static AdSettings& Of(World& world);
};

// Reads the ads section of dataDir/settings.json. A missing file or section gives no ad units
// and, when `warnings` is given, a warning; every problem goes to `errors` with its place.
AdSettings ReadAdSettings(const std::string& dataDir, std::vector<std::string>& errors,
                          std::vector<std::string>* warnings = nullptr);

// "ca-app-pub-" followed by digits, a "/" and digits.
bool IsAdUnitId(const std::string& id);

}  // namespace cf
