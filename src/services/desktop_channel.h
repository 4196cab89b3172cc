#pragma once
// The desktop window's stand-in for the channel SDK: the same calls and messages as on a phone,
// answered on screen. The privacy policy is a dialog whose answer comes back as
// "setPrivacyPolicy"; interstitials and rewarded videos are a short full-screen card with a
// countdown and a close button, answered through "onAdCallBack" as a channel SDK does (loaded,
// open, impression, then completed with rewardVerify for a video, and close; closed early:
// skiped and close); the banner is a strip at the bottom; the exit dialog quits the game; tips,
// more games and rating show a toast. Addresses are only shown, never opened.

#include <string>
#include <vector>

#include "platform/object.h"
#include "services/java_bridge.h"

namespace cf {

class World;
class SceneObject;
enum class adType;

class DesktopChannel final : public DesktopJavaBridge {
  public:
    DesktopChannel(World& world, const ChannelSettings& settings);

  protected:
    void Answer(const std::string& method, const std::vector<std::string>& args) override;

  private:
    void ShowPrivacyPolicy();
    void ShowSplash();
    void ShowExit();
    void ShowToast(const std::string& text);
    void ShowAd(adType type, const std::string& name);
    void ShowBanner();
    void HideBanner();
    void ShowFloat();
    void HideFloat();

    World& world_;
    Ref<SceneObject> privacy_, splash_, exit_, ad_, banner_, float_;
};

}  // namespace cf
