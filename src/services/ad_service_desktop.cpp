/*
 * Plays banners, interstitials and rewarded videos as objects drawn in the game's own scene and
 * reports what happens to them as queued events. Create, show, hide and move calls work on the
 * records in banners_, and Draw turns a record into an overlay. Full-screen ads go through Load,
 * which runs a timer, and then Show, which needs a finished load and uses it up. The queue and the
 * load flags live in state_, which timers and cards refer to only weakly; the caller collects the
 * queue with TakeEvents.
 */
#include "services/ad_service_desktop.h"

#include <algorithm>
#include <utility>

#include "platform/world.h"
#include "services/channel_screens.h"

namespace cf {

namespace {

constexpr const char* kLog = "Ads";

constexpr Color kAdBack{0.08f, 0.16f, 0.22f};
constexpr Color kStrip{0.13f, 0.30f, 0.42f};
constexpr Color kCard{0.24f, 0.62f, 0.58f};
constexpr Color kGrey{0.58f, 0.58f, 0.62f};

// Index into State's loading and loaded arrays. Everything but Interstitial lands on 1, so this is
// meant for the two full-screen formats that Load and Show are called with.
int Slot(AdFormat format) {
    return format == AdFormat::Interstitial ? 0 : 1;
}

// A banner's size in canvas units; a smart banner is as wide as the screen.
Vec2 BannerBox(BannerSize size, World& world) {
    switch (size) {
        case BannerSize::Banner:
            return {480, 75};
        case BannerSize::LargeBanner:
            return {480, 150};
        case BannerSize::MediumRectangle:
            return {450, 375};
        case BannerSize::SmartBanner:
            break;
    }
    // The width follows the screen's shape at the moment of the call; the height stays 90.
    return {ChannelUi::CanvasSize(world).x, 90};
}

// The anchor's point as fractions of the canvas, and the way from it to the banner's centre.
void Place(AdPosition anchor, Vec2 box, Vec2& at, Vec2& offset) {
    // Reads the anchor as a 3 by 3 grid, row by row, so it depends on the order of AdPosition's
    // values. Value 7 is column 1, row 2: at becomes {0.5, 0} and, for a box 90 high, offset
    // becomes {0, 45}, which rests the banner's lower edge on the canvas edge.
    const int column = static_cast<int>(anchor) % 3;  // left, centre, right
    const int row = static_cast<int>(anchor) / 3;     // top, middle, bottom
    at = {column * 0.5f, 1 - row * 0.5f};
    offset = {(1 - column) * box.x / 2, (row - 1) * box.y / 2};
}

}  // namespace

// The settings are copied, so later changes to the world's AdSettings don't reach this client.
DesktopAdService::DesktopAdService(World& world, const AdSettings& settings)
    : world_(world), settings_(settings) {}

// Objects still on screen are not destroyed here. Freeing state_ makes weak.lock() fail in their
// callbacks, so they add no more events.
DesktopAdService::~DesktopAdService() = default;

void DesktopAdService::Initialize(const std::string& bannerUnitId) {
    world_.log().Debug(kLog, "desktop ad service: banner unit " + bannerUnitId);
}
void DesktopAdService::SetInterstitialUnit(const std::string& unitId) {
    world_.log().Debug(kLog, "desktop ad service: interstitial unit " + unitId);
}
void DesktopAdService::SetRewardedVideoUnit(const std::string& unitId) {
    world_.log().Debug(kLog, "desktop ad service: rewarded video unit " + unitId);
}

// --- Banners ------------------------------------------------------------------------------

AdServiceClient::BannerId DesktopAdService::NewBanner(Banner banner) {
    // Counting up before use makes the first id 1, which leaves 0 free to mean "no banner"; ids
    // are not reused after DestroyBanner.
    const BannerId id = ++lastBanner_;
    banners_[id] = std::move(banner);
    // Banners need no timer: they count as loaded at once, but nothing is drawn before ShowBanner.
    state_->events.push_back({AdFormat::Banner, AdEventKind::Loaded});
    return id;
}

AdServiceClient::BannerId DesktopAdService::CreateBanner(AdPosition anchor, BannerSize size) {
    Banner b;
    b.size = size;
    b.anchor = anchor;
    return NewBanner(std::move(b));
}

AdServiceClient::BannerId DesktopAdService::CreateBannerAt(int x, int y, BannerSize size) {
    Banner b;
    b.size = size;
    b.atAnchor = false;
    b.x = x;
    b.y = y;
    return NewBanner(std::move(b));
}

// The pointer leads into the map and holds until that banner is erased. An unknown id is logged
// under the operation's name and gives null, which the callers treat as "do nothing".
DesktopAdService::Banner* DesktopAdService::Find(BannerId id, const char* operation) {
    auto it = banners_.find(id);
    if (it != banners_.end()) return &it->second;
    world_.log().Warning(kLog, std::string(operation) + ": no banner " + std::to_string(id));
    return nullptr;
}

void DesktopAdService::Draw(Banner& banner) {
    // A banner has at most one overlay, so a redraw after a move replaces the old one. Draw itself
    // queues no event.
    if (SceneObject* old = banner.shown.get()) world_.Destroy(old);
    const Vec2 box = BannerBox(banner.size, world_);
    Vec2 at, offset;
    if (banner.atAnchor) {
        Place(banner.anchor, box, at, offset);
    } else {
        // Screen pixels from the top left, in canvas units.
        const float unit =
            ChannelUi::kReferenceHeight / static_cast<float>(std::max(1, world_.screen().height));
        // The origin is the top left corner, where canvas y is highest, so y offsets are negative.
        // On a screen half the reference height unit is 2: a 480 by 75 banner at pixel (100, 100)
        // gets its centre at offset (440, -237.5).
        at = {0, 1};
        offset = {static_cast<float>(banner.x) * unit + box.x / 2,
                  -(static_cast<float>(banner.y) * unit + box.y / 2)};
    }
    SceneObject& screen = ChannelUi::Overlay(world_, "AdmobBanner", at, false, {});
    banner.shown = &screen;
    // Overlay has already placed the screen by its anchor alone; the offset counts only after a
    // second Apply.
    auto* layout = screen.GetComponent<ChannelLayout>();
    layout->offset = offset;
    layout->Apply();
    SpriteRenderer& strip = ChannelUi::Box(screen, "Strip", box, {0, 0}, kStrip, Shape::Square, 1);
    if (banner.size == BannerSize::SmartBanner) {
        // The strip gets the same anchor and offset as its parent screen. Apply subtracts the
        // parent's position, so the strip stays centred on it and only its width is stretched to
        // the canvas.
        auto& fill = strip.gameObject().AddComponent<ChannelLayout>();
        fill.anchor = at;
        fill.offset = offset;
        fill.fillWidth = true;
        fill.Apply();
    }
    ChannelUi::Label(screen, "Text", "AdMob 横幅广告（模拟）", std::min(24.0f, box.y * 0.4f),
                     {0, 0}, Color::white());
    if (banner.atAnchor && static_cast<int>(banner.anchor) / 3 == 2)  // on the bottom edge
        screen.AddComponent<ChannelCoveredBottom>().height = box.y;
}

void DesktopAdService::ShowBanner(BannerId id) {
    Banner* b = Find(id, "ShowBanner");
    // A banner already on screen is left alone, so no second Opened is queued.
    if (!b || b->shown) return;
    Draw(*b);
    state_->events.push_back({AdFormat::Banner, AdEventKind::Opened});
}

void DesktopAdService::HideBanner(BannerId id) {
    Banner* b = Find(id, "HideBanner");
    if (!b || !b->shown) return;
    world_.Destroy(b->shown.get());
    // Emptying the reference marks the banner hidden at once, so a ShowBanner that follows draws a
    // new overlay.
    b->shown.reset();
    state_->events.push_back({AdFormat::Banner, AdEventKind::Closed});
}

void DesktopAdService::RefreshBanner(BannerId id) {
    if (Find(id, "RefreshBanner"))
        state_->events.push_back({AdFormat::Banner, AdEventKind::Loaded});
}

void DesktopAdService::DestroyBanner(BannerId id) {
    Banner* b = Find(id, "DestroyBanner");
    if (!b) return;
    // Unlike HideBanner, this queues no Closed event for a banner that was showing.
    if (SceneObject* shown = b->shown.get()) world_.Destroy(shown);
    banners_.erase(id);
}

void DesktopAdService::MoveBanner(BannerId id, AdPosition anchor) {
    Banner* b = Find(id, "MoveBanner");
    if (!b) return;
    b->atAnchor = true;
    b->anchor = anchor;
    if (b->shown) Draw(*b);
}

void DesktopAdService::MoveBannerTo(BannerId id, int x, int y) {
    Banner* b = Find(id, "MoveBannerTo");
    if (!b) return;
    b->atAnchor = false;
    b->x = x;
    b->y = y;
    if (b->shown) Draw(*b);
}

// --- Interstitials and rewarded videos ------------------------------------------------------

void DesktopAdService::Load(AdFormat format) {
    const int slot = Slot(format);
    // One load per format at a time, and none while a loaded ad still waits to be shown.
    if (state_->loading[slot] || state_->loaded[slot]) return;
    state_->loading[slot] = true;
    SceneObject& timer = world_.CreateObject("AdLoading", &ChannelUi::Canvas(world_));
    auto& countdown = timer.AddComponent<ChannelCountdown>();
    countdown.seconds = settings_.loadSeconds;
    // The timer may finish after the client is gone. The callback therefore touches this and the
    // flags only once the weak pointer has locked.
    std::weak_ptr<State> weak = state_;
    World* world = &world_;
    Ref<SceneObject> self(&timer);
    countdown.onDone = [this, weak, world, self, format, slot] {
        // Comes before the client check, so the timer object is removed either way.
        if (self) world->Destroy(self.get());
        auto state = weak.lock();
        if (!state) return;  // the client has gone
        state->loading[slot] = false;
        state->loaded[slot] = true;
        state->events.push_back({format, AdEventKind::Loaded});
        // Show tests loaded, so the flag had to be set first; the queue then reads Loaded before
        // Opened.
        if (format == AdFormat::Interstitial && state->showWhenLoaded) {
            state->showWhenLoaded = false;
            Show(format);
        }
    };
}

void DesktopAdService::Show(AdFormat format) {
    State& st = *state_;
    const int slot = Slot(format);
    // Nothing here resets card: the test relies on the Ref going empty when the card is destroyed.
    if (st.card || !st.loaded[slot]) {
        world_.log().Warning(kLog, st.card ? "an ad is on screen already" : "no ad has loaded");
        st.events.push_back({format, AdEventKind::Failed});
        return;
    }
    // Showing uses up the load, so the next Load may start while this card is still up.
    st.loaded[slot] = false;
    st.events.push_back({format, AdEventKind::Opened});
    const bool rewarded = format == AdFormat::RewardedVideo;
    SceneObject& screen = ChannelUi::Overlay(
        world_, rewarded ? "AdmobRewardedVideo" : "AdmobInterstitial", {0.5f, 0.5f}, true, kAdBack);
    st.card = &screen;
    ChannelUi::Box(screen, "Card", {400, 400}, {0, 40}, kCard);
    ChannelUi::Box(screen, "Logo", {150, 150}, {0, 60}, Color::white(), Shape::Circle, 2);
    ChannelUi::Label(screen, "Title", "AdMob 模拟广告", 40, {0, 190}, Color::white()).SetBold(true);
    ChannelUi::Label(screen, "Text", rewarded ? "激励视频" : "插屏广告", 28, {0, -100},
                     Color::white());
    TextRenderer& status = ChannelUi::Label(screen, "Countdown", "", 30, {0, -220}, Color::white());

    std::weak_ptr<State> weak = state_;
    World* world = &world_;
    Ref<SceneObject> self(&screen);
    // The button doesn't wait for the countdown, which only changes the status text; Closed is
    // queued whether or not the time has run out.
    ChannelUi::Button(screen, "Close", "关闭", {130, 56}, {170, 300}, kGrey,
                      [weak, world, self, format] {
                          if (auto state = weak.lock())
                              state->events.push_back({format, AdEventKind::Closed});
                          if (self) world->Destroy(self.get());
                      });
    Ref<TextRenderer> statusRef(&status);
    auto& countdown = screen.AddComponent<ChannelCountdown>();
    countdown.seconds = rewarded ? settings_.rewardedVideoSeconds : settings_.interstitialSeconds;
    countdown.onTick = [statusRef](int left) {
        if (statusRef) statusRef->SetText(std::to_string(left) + " 秒");
    };
    countdown.onDone = [statusRef, rewarded] {
        if (statusRef) statusRef->SetText(rewarded ? "已看完" : "广告已结束");
    };
}

void DesktopAdService::LoadInterstitial() {
    Load(AdFormat::Interstitial);
}

void DesktopAdService::ShowInterstitial() {
    Show(AdFormat::Interstitial);
}

void DesktopAdService::StartInterstitial() {
    if (state_->loaded[Slot(AdFormat::Interstitial)]) {
        Show(AdFormat::Interstitial);
        return;
    }
    // Set before Load, which returns early when a load is already running; that load's timer then
    // finds the flag and shows the ad.
    state_->showWhenLoaded = true;
    Load(AdFormat::Interstitial);
}

void DesktopAdService::LoadRewardedVideo() {
    Load(AdFormat::RewardedVideo);
}

void DesktopAdService::ShowRewardedVideo() {
    Show(AdFormat::RewardedVideo);
}

std::vector<AdEvent> DesktopAdService::TakeEvents() {
    // Leaves an empty queue behind, so each event is handed over once and those raised while the
    // caller works through the list wait for the next call.
    return std::exchange(state_->events, {});
}

}  // namespace cf
