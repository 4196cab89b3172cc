/*
 * Runs one store offer: shows its price, decides whether its button stands, and carries out a
 * press. A press leads either straight to the store's purchase or to a reward video, whose answer
 * comes back through a callback and pays through that same purchase. Messages to the player go
 * through one comment panel, which the OK button closes. Missing text, button or panel references
 * are skipped.
 */
#include "progress/kelo_store_purchaser.h"

#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/item_ids.h"
#include "progress/kelo_store_assistant.h"
#include "progress/profile_assistant.h"
#include "services/nsdk_manager.h"
#include "ui/cpanel.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf {

// Each current value is handed over as the default for its own key.
void KeloStorePurchaser::Configure(const Props& p) {
    p.CheckKnown({"seedsCount", "goodId", "goodCount", "rewardedVideo"});
    seedsCount = p.Int("seedsCount", seedsCount);
    goodId = p.String("goodId", goodId);
    goodCount = p.Int("goodCount", goodCount);
    rewardedVideo = p.Bool("rewardedVideo", rewardedVideo);
}

void KeloStorePurchaser::Start() {
    // Later inventory changes arrive through this subscription; the direct call after it fills in
    // the first state without waiting for one.
    ItemCounter::refresh().Subscribe(*this, [this] { Refresh(); });
    Refresh();
}

void KeloStorePurchaser::OnEnable() {
    Refresh();
}

// Safe to read as a pure recomputation: it derives the button from the profile and the current
// page, and changes neither.
void KeloStorePurchaser::Refresh() {
    if (TextRenderer* text = price.get()) text->SetText(std::to_string(seedsCount));
    SceneObject* button = purchaseButton.get();
    if (!button) return;
    // A video costs nothing: its button always stands.
    bool visible = true;
    if (!rewardedVideo) {
        const UserProfile* profile = ProfileAssistant::Profile();
        // A profile not yet read counts as unaffordable. With 60 seeds and a price of 100 the
        // button is hidden on "Store" but stands on other pages, where pressing it opens "Store".
        const bool affordable = profile && profile->Count(item::kSeed) >= seedsCount;
        visible =
            affordable || Require(UIAssistant::main(), "UIAssistant").GetCurrentPage() != "Store";
    }
    button->SetActive(visible);
}

void KeloStorePurchaser::Press() {
    if (rewardedVideo)
        ShowAd();
    else
        Purchase();
}

// The result is ignored because the store itself shows its page when seeds are short.
void KeloStorePurchaser::Purchase() {
    KeloStoreAssistant::Purchase(seedsCount, goodId, goodCount);
}

void KeloStorePurchaser::ShowAd() {
    NSdkManager* sdk = NSdkManager::instance();
    if (!sdk) {
        world().log().Error("Store", "no channel SDK bridge: the video cannot be shown");
        VideoFailed();
        return;
    }
    // The answer may come after this offer is gone.
    Ref<KeloStorePurchaser> self(this);
    // The callback holds a Ref and looks the offer up again when the answer arrives, instead of
    // capturing this.
    sdk->showRewardAd("", [self](adFinishState state) {
        if (KeloStorePurchaser* offer = self.get()) offer->HandleShowResult(state);
    });
}

void KeloStorePurchaser::HandleShowResult(adFinishState state) {
    if (state == adFinishState::rewardVerify) VideoAdsEnd();
}

void KeloStorePurchaser::VideoAdsEnd() {
    ShowComment(kRewardText);
    // The sign is flipped so that the price becomes a credit: a seedsCount of 5 is passed as -5
    // and adds 5 seeds, along with the goods.
    KeloStoreAssistant::Purchase(-seedsCount, goodId, goodCount);
}

void KeloStorePurchaser::VideoAdsSkip() {
    ShowComment(kSkipText);
}

void KeloStorePurchaser::VideoFailed() {
    ShowComment(kFailText);
}

// Sets the text before showing the panel. A panel with a CPanel is shown through it; a plain
// object is just activated.
void KeloStorePurchaser::ShowComment(const std::string& text) {
    if (TextRenderer* t = commentWanning.get()) t->SetText(text);
    SceneObject* panel = panelComment.get();
    if (!panel) return;
    if (CPanel* p = panel->GetComponent<CPanel>())
        p->SetVisible(true);
    else
        panel->SetActive(true);
}

// Must hide the panel by the same route that showed it, CPanel visibility or the active flag.
void KeloStorePurchaser::OK_Button() {
    SceneObject* panel = panelComment.get();
    if (!panel) return;
    if (CPanel* p = panel->GetComponent<CPanel>())
        p->SetVisible(false);
    else
        panel->SetActive(false);
}

}  // namespace cf
