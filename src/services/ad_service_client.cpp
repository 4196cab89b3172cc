/*
 * Gives the names of ad positions and sizes, and implements the ad client that shows nothing: each
 * request becomes one line of text in a growing list. Requests cause no events; those come in
 * through Post and leave through TakeEvents. The ToString names become part of the recorded lines,
 * so renaming one changes what CountCalls has to be given.
 */
#include "services/ad_service_client.h"

#include <algorithm>
#include <utility>

namespace cf {

const char* ToString(AdPosition anchor) {
    switch (anchor) {
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopCenter:
            return "TopCenter";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::MiddleLeft:
            return "MiddleLeft";
        case AdPosition::MiddleCenter:
            return "MiddleCenter";
        case AdPosition::MiddleRight:
            return "MiddleRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomCenter:
            return "BottomCenter";
        case AdPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "?";
}

const char* ToString(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return "Banner";
        case BannerSize::LargeBanner:
            return "LargeBanner";
        case BannerSize::SmartBanner:
            return "SmartBanner";
        case BannerSize::MediumRectangle:
            return "MediumRectangle";
    }
    return "?";
}

void RecordingAdService::Initialize(const std::string& bannerUnitId) {
    Record("Initialize " + bannerUnitId);
}
void RecordingAdService::SetInterstitialUnit(const std::string& unitId) {
    Record("SetInterstitialUnit " + unitId);
}
void RecordingAdService::SetRewardedVideoUnit(const std::string& unitId) {
    Record("SetRewardedVideoUnit " + unitId);
}

AdServiceClient::BannerId RecordingAdService::CreateBanner(AdPosition anchor, BannerSize size) {
    Record(std::string("CreateBanner ") + ToString(anchor) + " " + ToString(size));
    // Counting up before returning makes the first id 1 and keeps 0 for "no banner". Both ways of
    // creating a banner share the counter, and ids are not reused after DestroyBanner.
    return ++lastBanner_;
}
AdServiceClient::BannerId RecordingAdService::CreateBannerAt(int x, int y, BannerSize size) {
    Record("CreateBannerAt " + std::to_string(x) + "," + std::to_string(y) + " " + ToString(size));
    return ++lastBanner_;
}
void RecordingAdService::ShowBanner(BannerId id) {
    // The id is not checked against the banners created; any number is recorded as given.
    Record("ShowBanner " + std::to_string(id));
}
void RecordingAdService::HideBanner(BannerId id) {
    Record("HideBanner " + std::to_string(id));
}
void RecordingAdService::RefreshBanner(BannerId id) {
    Record("RefreshBanner " + std::to_string(id));
}
void RecordingAdService::DestroyBanner(BannerId id) {
    Record("DestroyBanner " + std::to_string(id));
}
void RecordingAdService::MoveBanner(BannerId id, AdPosition anchor) {
    Record("MoveBanner " + std::to_string(id) + " " + ToString(anchor));
}
void RecordingAdService::MoveBannerTo(BannerId id, int x, int y) {
    // Moving banner 1 to 10,20 is recorded as "MoveBannerTo 1 10,20".
    Record("MoveBannerTo " + std::to_string(id) + " " + std::to_string(x) + "," +
           std::to_string(y));
}
void RecordingAdService::LoadInterstitial() {
    Record("LoadInterstitial");
}
void RecordingAdService::ShowInterstitial() {
    Record("ShowInterstitial");
}
void RecordingAdService::StartInterstitial() {
    // Recorded as a single call; no LoadInterstitial or ShowInterstitial line is added.
    Record("StartInterstitial");
}
void RecordingAdService::LoadRewardedVideo() {
    Record("LoadRewardedVideo");
}
void RecordingAdService::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
}

std::vector<AdEvent> RecordingAdService::TakeEvents() {
    // Hands over the queue and empties it in one step, so each event is delivered once; a second
    // call with no Post between gives an empty list.
    return std::exchange(events_, {});
}

int RecordingAdService::CountCalls(const std::string& call) const {
    // Compares whole lines, arguments included: "ShowBanner 1" does not count "ShowBanner 12", and
    // "ShowBanner" alone finds nothing.
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace cf
