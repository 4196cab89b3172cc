#pragma once
// The game's one door to the channel SDK in the Android application's Java layer. Requests are
// calls of static methods of the Java class kJavaClass; answers come back as messages to the
// bridge's object (named kObjectName) by method name with one string argument. The bridge
// remembers which callback waits for which kind of advertisement. One bridge lives from the first
// scene to the end of the run; a second one destroys itself.
//
// Messages handled: "onAdCallBack" ("type#state#name": type an adType, state an adFinishState).
// A message that cannot be read is dropped with an error line, never acted on halfway.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace cf {

class JavaBridge;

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

class NSdkManager : public Component {
  public:
    using AdCallback = std::function<void(adFinishState)>;
    static constexpr const char* kJavaClass = "com.nembra.common.AppJavaBridge";
    // The object the Java side sends its messages to.
    static constexpr const char* kObjectName = "NSdkManager";

    static NSdkManager* instance();
    // The Java layer of this world. Set it before the bridge is made; without one the desktop
    // stand-in (DesktopJavaBridge) is used.
    static void SetJavaBridge(std::unique_ptr<JavaBridge> bridge);
    static JavaBridge& appJavaBridge();

    AdCallback rewardAdCallback;
    AdCallback insertAdCallback;
    AdCallback bannerAdCallback;
    std::string channel;

    // Stores the callback (replacing the one before; an empty one may be stored) and asks Java
    // for the video. The callback stays for later messages.
    void showRewardAd(const std::string& adName, AdCallback callback);

    // Messages from Java.
    void onAdCallBack(const std::string& message);
    // Dispatches a message by method name; an unknown name is logged and dropped.
    void ReceiveMessage(const std::string& method, const std::string& argument);
    // The same through the scene's named messages (argument: a std::string).
    bool OnMessage(std::string_view name, const std::any& arg) override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Calls a static method of the Java class.
    std::string CallJava(const std::string& method, const std::vector<std::string>& args = {});

    using Handler = void (NSdkManager::*)(const std::string&);
    // Message name -> handler; further messages are added here.
    std::map<std::string, Handler> handlers_{{"onAdCallBack", &NSdkManager::onAdCallBack}};

  private:
    bool duplicate_ = false;
};

}  // namespace cf
