/*
 * Plays the Java side on the desktop. A call is recorded, checked against the known method names,
 * answered by messages put into the inbox, and then given its stored result as text. Nothing
 * reaches the game during the call itself: messages wait in order until the game takes them. With
 * answering switched off, calls are still recorded and results still returned, but no message is
 * made.
 */
#include "services/java_bridge.h"

#include <algorithm>

#include "platform/world.h"
#include "services/nsdk_manager.h"

namespace cf {

namespace {

constexpr const char* kLog = "NSdk";

constexpr const char* kJavaMethods[] = {
    "getChannel",   "showPrivacyPolicy", "showSplashAd", "showExit",
    "showMoreGame", "showRate",          "showTips",     "loadRewardAd",
    "showRewardAd", "loadInsertAd",      "showInsertAd", "showBannerAd",
    "hideBannerAd", "loadFloat",         "showFloat",    "hideFloat"};

}  // namespace

DesktopJavaBridge::DesktopJavaBridge(const ChannelSettings& settings)
    : settings_(settings), answers_(true) {
    results_["getChannel"] = settings_.name;
    // The greeting waits in the inbox until the first TakeMessages, so the game need not be
    // listening yet.
    Post("initCallBack", "desktop channel " + settings_.name + " ready");
}

DesktopJavaBridge::DesktopJavaBridge(std::string channel, bool simulateAds)
    : answers_(simulateAds) {
    settings_.name = std::move(channel);
    results_["getChannel"] = settings_.name;
    if (answers_) Post("initCallBack", "desktop channel " + settings_.name + " ready");
}

bool DesktopJavaBridge::IsJavaMethod(const std::string& method) {
    return std::find(std::begin(kJavaMethods), std::end(kJavaMethods), method) !=
           std::end(kJavaMethods);
}

std::string DesktopJavaBridge::CallStatic(const std::string& method,
                                          const std::vector<std::string>& args) {
    // Recorded before the name is checked, so CountCalls also counts calls of unknown methods.
    calls_.push_back({method, args});
    if (!IsJavaMethod(method)) {
        // The Java interop throws for a method the class lacks; the game hears of it here.
        if (World* w = World::CurrentOrNull())
            w->log().Error(kLog, "the Java class has no static method " + method);
        return {};
    }
    if (answers_) Answer(method, args);
    auto it = results_.find(method);
    // Methods with no stored result return "", as those without a result do.
    return it == results_.end() ? std::string() : it->second;
}

// Methods without a branch here, such as showSplashAd or showTips, are accepted and cause no
// message.
void DesktopJavaBridge::Answer(const std::string& method, const std::vector<std::string>& args) {
    auto ad = [this](adType type, std::initializer_list<adFinishState> states,
                     const std::string& name) {
        for (adFinishState s : states)
            Post("onAdCallBack", AdMessage(type, s, name));
    };
    using S = adFinishState;
    if (method == "showPrivacyPolicy") {
        Post("setPrivacyPolicy", privacyAnswer);
    } else if (method == "loadRewardAd") {
        ad(adType::rewardad, {S::loaded}, Arg(args, 0));
    } else if (method == "showRewardAd") {
        // rewardVerify comes before close, so the reward is paid while the video still counts as
        // open.
        ad(adType::rewardad,
           {S::loaded, S::open, S::impression, S::completed, S::rewardVerify, S::close},
           Arg(args, 0));
    } else if (method == "loadInsertAd") {
        ad(adType::insertad, {S::loaded}, "");
    } else if (method == "showInsertAd") {
        ad(adType::insertad, {S::loaded, S::open, S::impression, S::completed, S::close}, "");
    } else if (method == "showBannerAd") {
        // Showing a banner that is already up posts nothing, and neither does hiding one that is
        // not; show, show, hide gives loaded, open, impression, close.
        if (!bannerShown) ad(adType::bannerad, {S::loaded, S::open, S::impression}, "");
        bannerShown = true;
    } else if (method == "hideBannerAd") {
        if (bannerShown) ad(adType::bannerad, {S::close}, "");
        bannerShown = false;
    }
}

std::vector<JavaMessage> DesktopJavaBridge::TakeMessages() {
    // Copied out and emptied before the caller handles anything, so messages posted by the
    // handlers wait for the next call.
    std::vector<JavaMessage> out(inbox_->messages.begin(), inbox_->messages.end());
    inbox_->messages.clear();
    return out;
}

int DesktopJavaBridge::CountCalls(const std::string& method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& c) { return c.method == method; }));
}

}  // namespace cf
