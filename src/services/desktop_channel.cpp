/*
 * Plays the channel SDK on the desktop: a call arrives by name in Answer, which opens or closes an
 * overlay on the channel canvas or posts a reply to the game's inbox. Each overlay is held in a
 * Ref, and that Ref is the only record that it is showing, so it must turn false once the object
 * is destroyed. The callbacks given to buttons and countdowns capture the world, Refs and the
 * shared inbox instead of the channel itself, and test a Ref before using it. An ad sends its
 * opening messages at once, its completion from the countdown and its close from the button.
 */
#include "services/desktop_channel.h"

#include <memory>

#include "platform/application_events.h"
#include "platform/physics2d.h"
#include "platform/world.h"
#include "services/channel_screens.h"
#include "services/nsdk_manager.h"

namespace cf {

namespace {

constexpr const char* kLog = "NSdk";

constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kPaper{0.98f, 0.97f, 0.94f};
constexpr Color kInk{0.22f, 0.22f, 0.28f};
constexpr Color kLink{0.16f, 0.40f, 0.80f};
constexpr Color kGrey{0.58f, 0.58f, 0.62f};
constexpr Color kGreen{0.30f, 0.66f, 0.32f};
constexpr Color kRed{0.86f, 0.32f, 0.28f};
constexpr Color kAdBack{0.10f, 0.12f, 0.20f};
constexpr Color kAccent{0.96f, 0.56f, 0.16f};
constexpr Color kSplash{0.99f, 0.84f, 0.42f};

// A child placed against the canvas rather than its screen's centre (corners, edges).
SceneObject& Pin(SceneObject& o, Vec2 anchor, Vec2 offset) {
    auto& layout = o.AddComponent<ChannelLayout>();
    layout.anchor = anchor;
    layout.offset = offset;
    // The fields are set after the component is added, so this puts the object in place now
    // instead of at its next Update.
    layout.Apply();
    return o;
}

// One ad on screen, and the answers it owes the game.
struct AdRun {
    // Shared, so the inbox lives as long as a button or countdown callback may still post to it.
    std::shared_ptr<JavaInbox> inbox;
    adType type;
    // The placement name the game passed, sent back in each message; empty for an interstitial.
    std::string name;
    // Set when the countdown ends and read by the close button, to tell a skipped ad from one
    // watched to the end.
    bool finished = false;
    void Send(adFinishState state) const {
        inbox->Post("onAdCallBack", AdMessage(type, state, name));
    }
};

}  // namespace

// The world is kept by reference and has to outlive the channel.
DesktopChannel::DesktopChannel(World& world, const ChannelSettings& settings)
    : DesktopJavaBridge(settings), world_(world) {}

// A method with no branch here is logged and gets no reply.
void DesktopChannel::Answer(const std::string& method, const std::vector<std::string>& args) {
    world_.log().Debug(kLog, "desktop channel: " + method);
    if (method == "showPrivacyPolicy") {
        ShowPrivacyPolicy();
    } else if (method == "showSplashAd") {
        ShowSplash();
    } else if (method == "showExit") {
        ShowExit();
    } else if (method == "showMoreGame") {
        ShowToast("更多精彩游戏，敬请期待！");
    } else if (method == "showRate") {
        ShowToast("感谢您的评价与支持！");
    } else if (method == "showTips") {
        ShowToast(Arg(args, 0));
    } else if (method == "loadRewardAd") {
        // Nothing is really loaded, so the answer is immediate, and showRewardAd does not check
        // that a load came before it.
        inbox()->Post("onAdCallBack",
                      AdMessage(adType::rewardad, adFinishState::loaded, Arg(args, 0)));
    } else if (method == "showRewardAd") {
        ShowAd(adType::rewardad, Arg(args, 0));
    } else if (method == "loadInsertAd") {
        inbox()->Post("onAdCallBack", AdMessage(adType::insertad, adFinishState::loaded, ""));
    } else if (method == "showInsertAd") {
        ShowAd(adType::insertad, "");
    } else if (method == "showBannerAd") {
        ShowBanner();
    } else if (method == "hideBannerAd") {
        HideBanner();
    } else if (method == "showFloat") {
        ShowFloat();
    } else if (method == "hideFloat") {
        HideFloat();
    }
}

void DesktopChannel::ShowPrivacyPolicy() {
    // A repeated call while the dialog stands adds no second one, so the game gets one answer for
    // both calls.
    if (privacy_) return;
    SceneObject& screen = ChannelUi::Overlay(world_, "PrivacyPolicy", {0.5f, 0.5f}, true, kDim);
    privacy_ = &screen;
    ChannelUi::Box(screen, "Panel", {480, 620}, {0, 0}, kPaper, Shape::Square);
    ChannelUi::Label(screen, "Title", "隐私政策", 40, {0, 250}, kInk);
    ChannelUi::Label(screen, "Text",
                     "欢迎来到 Chipfall！\n"
                     "我们非常重视您的个人信息\n"
                     "和隐私保护。开始游戏前，\n"
                     "请仔细阅读《隐私政策》。\n"
                     "点击“同意”即表示您已阅读\n"
                     "并同意其全部内容。",
                     26, {0, 85}, kInk);
    // Shown, not opened: the address is configuration and never reaches a shell.
    if (!settings().privacyPolicyUrl.empty())
        ChannelUi::Label(screen, "Address", settings().privacyPolicyUrl, 18, {0, -90}, kLink);
    auto inbox = this->inbox();
    World* world = &world_;
    Ref<SceneObject> self(&screen);
    // Both buttons share this: the consent, "1" or "0", is posted first, then the dialog goes.
    // Refusing closes it as well; what follows from "0" is left to the receiver of the message.
    auto answer = [inbox, world, self](const char* consent) {
        inbox->Post("setPrivacyPolicy", consent);
        if (self) world->Destroy(self.get());
    };
    ChannelUi::Button(screen, "Disagree", "不同意", {180, 70}, {-110, -220}, kGrey,
                      [answer] { answer("0"); });
    ChannelUi::Button(screen, "Agree", "同意", {180, 70}, {110, -220}, kGreen,
                      [answer] { answer("1"); });
}

// Unlike the other ads, the splash posts no messages to the game.
void DesktopChannel::ShowSplash() {
    if (splash_) return;
    SceneObject& screen = ChannelUi::Overlay(world_, "Splash", {0.5f, 0.5f}, true, kSplash);
    splash_ = &screen;
    ChannelUi::Label(screen, "Title", "Chipfall", 72, {0, 60}, kInk).SetBold(true);
    ChannelUi::Label(screen, "Text", "开屏广告（模拟）", 28, {0, -20}, kInk);
    World* world = &world_;
    Ref<SceneObject> self(&screen);
    // Used by both the skip button and the end of the countdown, whichever comes first.
    auto close = [world, self] {
        if (self) world->Destroy(self.get());
    };
    ChannelButton& skip =
        ChannelUi::Button(screen, "Skip", "跳过", {140, 56}, {0, 0}, kGrey, close);
    // Anchor {1, 1} is the top right corner. The centre sits 90 units in and the button is 140
    // wide, so 90 - 70 = 20 units stay free at the right edge.
    Pin(skip.gameObject(), {1, 1}, {-90, -50});
    // Relies on Button naming its text child "Label"; the result of Find is used without a test.
    Ref<TextRenderer> label(skip.gameObject().Find("Label")->GetComponent<TextRenderer>());
    auto& countdown = screen.AddComponent<ChannelCountdown>();
    countdown.seconds = settings().splashAdSeconds;
    // With 2 seconds the button counts 2, then 1 when a second or less is left.
    countdown.onTick = [label](int left) {
        if (label) label->SetText("跳过 " + std::to_string(left));
    };
    countdown.onDone = close;
}

void DesktopChannel::ShowExit() {
    if (exit_) return;
    SceneObject& screen = ChannelUi::Overlay(world_, "Exit", {0.5f, 0.5f}, true, kDim);
    exit_ = &screen;
    ChannelUi::Box(screen, "Panel", {440, 300}, {0, 0}, kPaper, Shape::Square);
    ChannelUi::Label(screen, "Text", "确定要退出游戏吗？", 32, {0, 50}, kInk);
    World* world = &world_;
    Ref<SceneObject> self(&screen);
    auto cancel = [world, self] {
        if (self) world->Destroy(self.get());
    };
    ChannelUi::Button(screen, "Cancel", "取消", {160, 64}, {-100, -80}, kGrey, cancel);
    // As the phone's dialog does: back is cancel.
    screen.GetComponent<ChannelBackKey>()->onBack = cancel;
    // Quitting is only requested here, so the dialog is taken down as well and does not stay over
    // any frame that still runs.
    ChannelUi::Button(screen, "Quit", "退出", {160, 64}, {100, -80}, kRed, [world, self] {
        ApplicationEvents::Of(*world).RequestQuit();
        if (self) world->Destroy(self.get());
    });
}

void DesktopChannel::ShowToast(const std::string& text) {
    ChannelUi::Toast(world_, text, settings().tipsSeconds);
}

// Runs one simulated ad. A finished ad gives loaded, open, impression, completed, then
// rewardVerify if rewarded, and close when the player leaves; one left early gives skiped and
// close after impression.
void DesktopChannel::ShowAd(adType type, const std::string& name) {
    // Made before the check below so that a refusal too carries the type and name of the ad asked
    // for. The button and the countdown then share this one object.
    auto run = std::make_shared<AdRun>(AdRun{inbox(), type, name});
    if (ad_) {
        // One ad at a time, as the SDK plays them.
        run->Send(adFinishState::faild);
        return;
    }
    const bool rewarded = type == adType::rewardad;
    // Posted on every show, so after a loadRewardAd the game hears loaded a second time.
    run->Send(adFinishState::loaded);
    run->Send(adFinishState::open);
    run->Send(adFinishState::impression);

    SceneObject& screen =
        ChannelUi::Overlay(world_, rewarded ? "RewardAd" : "InsertAd", {0.5f, 0.5f}, true, kAdBack);
    ad_ = &screen;
    ChannelUi::Box(screen, "Card", {400, 400}, {0, 40}, kAccent);
    ChannelUi::Box(screen, "Logo", {150, 150}, {0, 60}, Color::white(), Shape::Star, 2);
    ChannelUi::Label(screen, "Title", "模拟广告", 44, {0, 190}, Color::white()).SetBold(true);
    ChannelUi::Label(screen, "Text", rewarded ? "看完即可获得奖励" : "插屏广告", 28, {0, -100},
                     Color::white());
    SpriteRenderer& tag =
        ChannelUi::Box(screen, "Tag", {72, 36}, {0, 0}, {0, 0, 0, 0.5f}, Shape::RoundedSquare);
    Pin(tag.gameObject(), {0, 1}, {56, -50});
    ChannelUi::Label(tag.gameObject(), "Label", "广告", 22, {0, 0}, Color::white());
    // Starts empty; the countdown's first tick fills it in.
    TextRenderer& status = ChannelUi::Label(screen, "Countdown", "", 30, {0, 0}, Color::white());
    Pin(status.gameObject(), {0.5f, 0}, {0, 120});

    World* world = &world_;
    Ref<SceneObject> self(&screen);
    ChannelButton& close =
        ChannelUi::Button(screen, "Close", "跳过", {130, 56}, {0, 0}, kGrey, [run, world, self] {
            // Before the countdown ends this sends skiped and close, afterwards close alone.
            if (!run->finished) run->Send(adFinishState::skiped);
            run->Send(adFinishState::close);
            if (self) world->Destroy(self.get());
        });
    Pin(close.gameObject(), {1, 1}, {-85, -50});
    Ref<TextRenderer> closeLabel(close.gameObject().Find("Label")->GetComponent<TextRenderer>());
    Ref<TextRenderer> statusRef(&status);
    auto& countdown = screen.AddComponent<ChannelCountdown>();
    countdown.seconds = rewarded ? settings().rewardAdSeconds : settings().insertAdSeconds;
    countdown.onTick = [statusRef, rewarded](int left) {
        if (!statusRef) return;
        const std::string n = std::to_string(left);
        statusRef->SetText(rewarded ? n + " 秒后获得奖励" : n + " 秒");
    };
    // The reward is reported when the time is up, not when the ad is closed. The overlay stays
    // until the button is pressed, and until then ad_ is set, so another ad request is answered
    // with faild.
    countdown.onDone = [run, rewarded, statusRef, closeLabel] {
        run->finished = true;
        run->Send(adFinishState::completed);
        if (rewarded) run->Send(adFinishState::rewardVerify);
        if (statusRef) statusRef->SetText(rewarded ? "奖励已发放" : "广告已结束");
        if (closeLabel) closeLabel->SetText("关闭");
    };
}

void DesktopChannel::ShowBanner() {
    if (banner_) return;
    // May capture the channel because it is called only within this method and never stored.
    auto send = [this](adFinishState s) {
        inbox()->Post("onAdCallBack", AdMessage(adType::bannerad, s, ""));
    };
    send(adFinishState::loaded);
    send(adFinishState::open);
    send(adFinishState::impression);
    // Without a cover, presses outside the banner still reach the game.
    SceneObject& screen = ChannelUi::Overlay(world_, "Banner", {0.5f, 0}, false, {});
    banner_ = &screen;
    screen.GetComponent<ChannelLayout>()->offset = {0, 50};
    // The height of 100 goes with the offset of 50 below, which makes the strip span 0 to 100 from
    // the bottom edge, and with the covered height reported at the end; change the three together.
    // The width is only a start, as fillWidth stretches it to the canvas.
    SpriteRenderer& strip =
        ChannelUi::Box(screen, "Strip", {100, 100}, {0, 0}, kAdBack, Shape::Square, 1);
    auto& layout = strip.gameObject().AddComponent<ChannelLayout>();
    layout.anchor = {0.5f, 0};
    layout.offset = {0, 50};
    layout.fillWidth = true;
    layout.Apply();
    ChannelUi::Label(screen, "Text", "广告 | Chipfall 合作推广（模拟横幅）", 24, {0, 0},
                     Color::white());
    // As a phone game leaves room for its banner.
    screen.AddComponent<ChannelCoveredBottom>().height = 100;
}

// With no banner up this does nothing, so close is sent only for a banner that was there.
void DesktopChannel::HideBanner() {
    SceneObject* banner = banner_.get();
    if (!banner) return;
    world_.Destroy(banner);
    // Cleared here so that a showBannerAd right after this opens a new banner, whatever moment
    // Destroy takes effect.
    banner_.reset();
    inbox()->Post("onAdCallBack", AdMessage(adType::bannerad, adFinishState::close, ""));
}

void DesktopChannel::ShowFloat() {
    if (float_) return;
    // At the right edge, 62% of the way up. The centre is moved 60 units in and the button is 90
    // wide, which leaves 60 - 45 = 15 units free.
    SceneObject& screen = ChannelUi::Overlay(world_, "Float", {1, 0.62f}, false, {});
    float_ = &screen;
    screen.GetComponent<ChannelLayout>()->offset = {-60, 0};
    World* world = &world_;
    // Copied now, so a button already on screen keeps this toast time.
    const float seconds = settings().tipsSeconds;
    ChannelButton& button = ChannelUi::Button(
        screen, "Button", "礼包", {90, 90}, {0, 0}, kAccent,
        [world, seconds] { ChannelUi::Toast(*world, "更多精彩，敬请期待！", seconds); });
    button.GetComponent<SpriteRenderer>()->SetShape(Shape::Circle);
    // The radius is half the 90 unit side, so the clickable area matches the drawn circle and not
    // the box it was made from.
    button.GetComponent<Collider2D>()->SetCircle(45);
}

// Can be called with no float showing; no message is posted either way.
void DesktopChannel::HideFloat() {
    if (SceneObject* f = float_.get()) world_.Destroy(f);
    float_.reset();
}

}  // namespace cf
