#pragma once
// One offer on a screen: seedsCount seeds for goodCount of goodId, or, for a rewarded-video
// offer, a video that grants seedsCount seeds and goodCount of goodId once the channel SDK
// confirms the reward. The offer follows ItemCounter::refresh(): its price text shows
// seedsCount, and the buy button of an offer the player cannot afford hides on the store page
// (elsewhere it stays and leads to the store).

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class SceneObject;
class TextRenderer;
enum class adFinishState;

class KeloStorePurchaser : public Component {
  public:
    static constexpr const char* kRewardText = "你获得5颗星星！";
    static constexpr const char* kSkipText = "你必须观看视频才能获得奖励！";
    static constexpr const char* kFailText = "广告暂时无法观看！";

    Ref<TextRenderer> price;          // optional
    Ref<SceneObject> purchaseButton;  // optional
    int seedsCount = 0;
    std::string goodId;
    int goodCount = 0;
    Ref<TextRenderer> commentWanning;
    Ref<SceneObject> panelComment;
    bool rewardedVideo = false;

    // The button's action: the purchase, or the video for a rewarded-video offer.
    void Press();
    void Purchase();
    void ShowVideoBtn() { ShowAd(); }
    void ShowAd();
    // Only a confirmed reward pays; every other answer changes nothing.
    void HandleShowResult(adFinishState state);
    void VideoAdsEnd();
    void VideoAdsSkip();
    void VideoFailed();
    void OK_Button();
    void Refresh();

    // Reads "seedsCount", "goodId", "goodCount" and "rewardedVideo".
    void Configure(const Props& p) override;

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void ShowComment(const std::string& text);
};

}  // namespace cf
