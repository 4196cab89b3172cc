/*
 * Drives store offers from the press of a button to the changed profile, the sound, the comment
 * panel and the save. Start seeds a profile, builds the components and runs the frame in which
 * they read it; Offer then puts a purchaser on the map panel. A plain offer trades seeds at once,
 * while a video offer asks the Java bridge for an ad and pays when Java delivers the right answer.
 * Purchases change the profile in memory first, and the store is written a frame later.
 */
#include <gtest/gtest.h>

#include "progress/kelo_store_purchaser.h"
#include "progress_fixture.h"
#include "ui/audio_assistant.h"

namespace cf {
namespace {

class StoreTest : public test::ProgressTest {
  protected:
    void Start(int seeds) {
        UserProfile p;
        p["seed"] = seeds;
        // The profile must be in the store before the first frame, when the components read it.
        // Build gets false so that no life comes back by itself and disturbs the counts.
        SeedProfile(p);
        Build(false);
        Frames(1);
    }
    // An offer on the map panel, as store.json would place it.
    KeloStorePurchaser& Offer(int seedsCount, const std::string& goodId, int goodCount,
                              bool video = false) {
        SceneObject& o = world().CreateObject("Offer", &ui->FindPanel("Map")->gameObject());
        // The object stays inactive until its fields are wired, so the component does not come
        // alive with its price, button and panel unset.
        o.SetActive(false);
        auto& offer = o.AddComponent<KeloStorePurchaser>();
        offer.seedsCount = seedsCount;
        offer.goodId = goodId;
        offer.goodCount = goodCount;
        offer.rewardedVideo = video;
        offer.price = &world().CreateObject("Price", &o).AddComponent<TextRenderer>();
        offer.purchaseButton = &world().CreateObject("Button", &o);
        offer.panelComment = &ui->FindPanel("Comment")->gameObject();
        offer.commentWanning = comment;
        o.SetActive(true);
        Frames(1);
        return offer;
    }
    void Java(const std::string& message) {
        // A posted answer is handled in the frame that follows, so its effect can be checked as
        // soon as this returns.
        java->Post("onAdCallBack", message);
        Frames(1);
    }
    int Buys() { return world().Get<SoundJournal>().Count("Buy"); }
};

TEST_F(StoreTest, BuyingWithExactFundsAndThenWithoutThem) {
    Start(120);
    KeloStorePurchaser& offer = Offer(120, "spoon", 3);
    // Taken after the frame run by Offer, so that just the save caused by the purchase is counted.
    const int saves = prefs().saves;
    // The price equals the funds: 120 - 120 leaves 0, and the purchase must still go through.
    offer.Press();
    EXPECT_EQ(profile()["seed"], 0);
    EXPECT_EQ(profile()["spoon"], 3);
    EXPECT_EQ(Buys(), 1);
    EXPECT_EQ(prefs().saves, saves);  // saved one frame later
    Frames(1);
    EXPECT_EQ(prefs().saves, saves + 1);
    // A count that has fallen to zero keeps its entry in the saved text.
    EXPECT_EQ(prefs().GetString("Profile_inventory"), "seed:0;spoon:3");

    // With no seeds left, the press opens the store page and neither changes a count nor plays the
    // sound.
    offer.Press();
    EXPECT_EQ(ui->GetCurrentPage(), "Store");
    EXPECT_EQ(profile()["seed"], 0);
    EXPECT_EQ(profile()["spoon"], 3);
    EXPECT_EQ(Buys(), 1);
}

TEST_F(StoreTest, CountersAndOffersUpdateAtOnce) {
    Start(200);
    KeloStorePurchaser& dear = Offer(150, "finger", 1);
    SceneObject& counter = world().CreateObject("SeedCount");
    counter.SetActive(false);
    auto& text = counter.AddComponent<TextRenderer>();
    counter.AddComponent<ItemCounter>().itemID = "seed";
    counter.SetActive(true);
    EXPECT_EQ(dear.price->text(), "150");
    ui->ShowPage("Store");
    EXPECT_TRUE(dear.purchaseButton->activeSelf());

    // No frame runs between the purchase and the checks, so counters and offers must refresh
    // within the call. The 100 seeds left are fewer than the 150 asked.
    KeloStoreAssistant::Purchase(100, "spoon", 1);
    EXPECT_EQ(text.text(), "100");
    // On the store page an offer the player cannot afford hides its button...
    EXPECT_FALSE(dear.purchaseButton->activeSelf());
    // ...elsewhere the button stays and leads to the store.
    ui->ShowPage("Field");
    ItemCounter::RefreshAll();
    EXPECT_TRUE(dear.purchaseButton->activeSelf());
}

TEST_F(StoreTest, ARewardedVideoPaysOnlyOnAConfirmedReward) {
    Start(10);
    // A video offer grants its seedsCount instead of charging it, so a confirmed reward takes 10
    // seeds to 60.
    KeloStorePurchaser& video = Offer(50, "seed", 0, true);
    video.Press();
    ASSERT_EQ(java->CountCalls("showRewardAd"), 1);
    EXPECT_EQ(java->calls().back().args, std::vector<std::string>{""});
    // Each answer differs from the paying one in its first or second field, and none of them may
    // pay or open the panel.
    for (const char* answer : {"0#5#", "0#7#", "0#3#", "1#6#", "0#8#"})
        Java(answer);
    EXPECT_EQ(profile()["seed"], 10);
    EXPECT_FALSE(ui->FindPanel("Comment")->gameObject().activeSelf());

    Java("0#6#");
    EXPECT_EQ(profile()["seed"], 60);
    EXPECT_EQ(comment->text(), "你获得5颗星星！");
    EXPECT_TRUE(ui->FindPanel("Comment")->gameObject().activeSelf());
    EXPECT_EQ(Buys(), 1);
    // One video pays once, however often its reward is reported.
    Java("0#6#");
    EXPECT_EQ(profile()["seed"], 60);
    // A new press asks for a new video, so the same answer pays once more: 60 + 50 = 110.
    video.Press();
    Java("0#6#");
    EXPECT_EQ(profile()["seed"], 110);
    video.OK_Button();
    EXPECT_FALSE(ui->FindPanel("Comment")->gameObject().activeSelf());
}

TEST_F(StoreTest, TheRewardMessageIsTheSameWhateverTheVideoGrants) {
    Start(0);
    KeloStorePurchaser& life = Offer(0, "live", 1, true);
    // A video costs nothing: its button stands on the store page even without seeds.
    ui->ShowPage("Store");
    EXPECT_TRUE(life.purchaseButton->activeSelf());
    life.Press();
    // The text after the second # does not affect the reward.
    Java("0#6#any name");
    EXPECT_EQ(profile()["live"], 1);
    EXPECT_EQ(profile()["seed"], 0);
    // The message speaks of five stars although one life was granted: it is fixed and does not
    // follow the offer.
    EXPECT_EQ(comment->text(), "你获得5颗星星！");
}

TEST_F(StoreTest, SkippedAndFailedVideosSaySo) {
    Start(0);
    KeloStorePurchaser& video = Offer(50, "seed", 0, true);
    // Called directly, without a press or an answer from the bridge. The first text says that the
    // video must be watched to get the reward, the second that the ad cannot be watched for now.
    video.VideoAdsSkip();
    EXPECT_EQ(comment->text(), "你必须观看视频才能获得奖励！");
    video.VideoFailed();
    EXPECT_EQ(comment->text(), "广告暂时无法观看！");
    EXPECT_EQ(profile()["seed"], 0);
}

TEST_F(StoreTest, AnAnswerForAnOfferThatIsGoneIsIgnored) {
    Start(0);
    KeloStorePurchaser& video = Offer(50, "seed", 0, true);
    video.Press();
    world().Destroy(&video.gameObject());
    // Lets the removal finish before the late answer arrives, so the answer finds no offer to pay.
    Frames(1);
    Java("0#6#");
    EXPECT_EQ(profile()["seed"], 0);
}

TEST_F(StoreTest, TheDebugActionAddsSeedsAndTheCatalogueNamesItems) {
    Start(5);
    ASSERT_TRUE(world().debug().Run("Add some seeds"));
    EXPECT_EQ(profile()["seed"], 105);
    ASSERT_NE(store->GetItemByID("spoon"), nullptr);
    EXPECT_EQ(store->GetItemByID("spoon")->name, "勺子");
    // Build describes just spoon and seed, and an id without a description gives null.
    EXPECT_EQ(store->GetItemByID("rainbow"), nullptr);
}

TEST_F(StoreTest, APurchaseBeforeTheProfileIsReadIsRefused) {
    Build(false);
    // No frame has run, so no profile is there yet. The price of 0 rules out missing funds as the
    // reason for the refusal.
    EXPECT_FALSE(KeloStoreAssistant::Purchase(0, "seed", 100));
    EXPECT_TRUE(world().log().Contains("before the profile was read", LogLevel::Error));
}

}  // namespace
}  // namespace cf
