#pragma once
// The game's one door to the channel SDK in the Android application's Java layer. Requests are
// calls of static methods of the Java class kJavaClass; answers come back as messages to the
// bridge's object (named kObjectName) by method name with one string argument. The bridge runs
// the first-start privacy consent, keeps the channel's name, remembers which callback waits for
// which kind of advertisement and holds the file-backed store (SteamStorage). One bridge lives
// from the first scene to the end of the run; a second one destroys itself.
//
// Messages handled:
//   "initCallBack"      free text: the SDK is ready. Splash ad with consent, else the privacy
//                       policy.
//   "setPrivacyPolicy"  "1": the player agreed, which is stored; anything else changes nothing.
//   "onAdCallBack"      "type#state#name": type an adType, state an adFinishState.
// A message that cannot be read is dropped with an error line, never acted on halfway.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

namespace cf {

class JavaBridge;
class SteamCloudPrefs;
struct ChannelSettings;

enum class adType { rewardad = 0, insertad = 1, bannerad = 2 };
enum class adFinishState {
    loaded = 0,
    faild = 1,
    clicked = 2,
    close = 3,
    impression = 4,
    open = 5,
    rewardVerify = 6,
    completed = 7,
    skiped = 8
};
enum class AdStatus { success = 0, faild = 1 };

// The "type#state#name" text of an onAdCallBack message.
std::string AdMessage(adType type, adFinishState state, const std::string& name);

class NSdkManager : public Component {
  public:
    using AdCallback = std::function<void(adFinishState)>;
    using OnLoginDelegate = std::function<void()>;
    // success 0 with the response's text, or 1 with "error :" and what went wrong.
    using OnRequestCallback = std::function<void(int success, const std::string& resContent)>;

    static constexpr const char* kJavaClass = "com.nembra.common.AppJavaBridge";
    // The object the Java side sends its messages to.
    static constexpr const char* kObjectName = "NSdkManager";

    static NSdkManager* instance();
    // The Java layer of this world. Set it before the bridge is made; without one the headless
    // stand-in (DesktopJavaBridge, answering at once) is made for the world's channel settings.
    static void SetJavaBridge(std::unique_ptr<JavaBridge> bridge);
    static JavaBridge& appJavaBridge();
    // The file-backed store, made when the bridge is first set up.
    static SteamCloudPrefs& SteamStorage();
    // The channel's settings (application number, placement ids, addresses), from the data.
    static const ChannelSettings& settings();
    // The folder under which Play finds "Audio/<name>"; the data folder once the data is loaded.
    static void SetResourceFolder(std::string folder);
    static const std::string& resourceFolder();

    OnLoginDelegate onLoginDelegate;
    AdCallback rewardAdCallback;
    AdCallback insertAdCallback;
    AdCallback bannerAdCallback;
    // The channel's name once getChannel has asked for it.
    std::string channel;
    const std::string& uid() const { return mUid; }
    const std::string& uname() const { return mUName; }
    const std::string& session() const { return mSession; }
    // Background music of Play and Stop.
    Ref<AudioSource> audioMgr;
    AudioClipRef ac;
    std::string curMusicName;

    // --- Calls to the Java layer; they return at once, answers come as messages -------------
    // The channel's name; Java is asked once, later calls answer from the cache.
    std::string getChannel();
    void showPrivacyPolicy();
    void showSplashAd();
    void showExit();
    void showMoreGame();
    void showRate();
    void showTips(const std::string& text);
    // The ad calls store their callback for the ad's kind, replacing the one before (an empty
    // one may be stored); it stays for later messages. Each showRewardAd owes one reward: the
    // first rewardVerify after it is passed on, any further one is dropped until the next show.
    void loadRewardAd(const std::string& adName, AdCallback callback);
    void showRewardAd(const std::string& adName, AdCallback callback);
    void loadInsertAd(const std::string& adName, AdCallback callback);
    void showInsertAd(const std::string& adName, AdCallback callback);
    void showBannerAd(const std::string& adName, AdCallback callback);
    void hideBannerAd(const std::string& adName, AdCallback callback);
    void loadFloat();
    void showFloat();
    void hideFloat();

    // --- Messages from Java ---------------------------------------------------------------
    void initCallBack(const std::string& text);
    void setPrivacyPolicy(const std::string& answer);
    void onAdCallBack(const std::string& message);
    // Dispatches a message by method name; an unknown name is logged and dropped.
    void ReceiveMessage(const std::string& method, const std::string& argument);
    // The same through the scene's named messages (argument: a std::string).
    bool OnMessage(std::string_view name, const std::any& arg) override;

    // --- Other services -------------------------------------------------------------------
    // Sends an HTTP POST of `body` (UTF-8) with `headers` to an http(s) `url` without holding up
    // the frame, then calls `callback` on the frame thread. A bad address or header fails
    // without sending anything.
    void HttpRequest(std::string url, std::map<std::string, std::string> headers, std::string body,
                     OnRequestCallback callback);
    // Shaped as an OnRequestCallback for the game-information endpoint; it only logs.
    void onGetGameInfoCallBack(int success, const std::string& resContent);
    // Standard Base64 (with padding) of the text's bytes in `encoding` ("UTF-8"); a text that is
    // not valid in the encoding, or an encoding other than UTF-8, comes back unchanged.
    static std::string Base64Encode(const std::string& text, const std::string& encoding = "UTF-8");
    // Background music "Audio/<fileName>" from the resource folder (no clip when absent); the
    // name that already plays is left playing.
    void Play(const std::string& fileName);
    void Stop();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Calls a static method of the Java class.
    std::string CallJava(const std::string& method, const std::vector<std::string>& args = {});
    Routine POST(std::string url, std::map<std::string, std::string> headers, std::string body,
                 OnRequestCallback callback);

    using Handler = void (NSdkManager::*)(const std::string&);
    // Message name -> handler.
    std::map<std::string, Handler> handlers_{{"initCallBack", &NSdkManager::initCallBack},
                                             {"setPrivacyPolicy", &NSdkManager::setPrivacyPolicy},
                                             {"onAdCallBack", &NSdkManager::onAdCallBack}};

  private:
    std::string mUid;
    std::string mUName;
    std::string mSession;
    bool duplicate_ = false;
    bool rewardOwed_ = false;  // a video was shown and its reward has not come yet
};

}  // namespace cf
