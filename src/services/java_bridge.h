#pragma once
// The door to the Android application's Java layer: calls of static methods of a Java class by
// name with string arguments. Answers come back later as messages to a scene object (a method
// name and one string argument), delivered on the game's frame thread.
//
// On Android the engine's Java interop stands behind this. The desktop has no Java layer and no
// channel SDK, so it plays that side itself: DesktopJavaBridge answers at once without a screen
// (tests, `chipfall run`, the simulator), DesktopChannel (desktop_channel.h) shows dialogs and
// simulated ads in the window. Both answer with the messages, and in the formats, that a channel
// SDK sends.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/channel_settings.h"

namespace cf {

struct JavaMessage {
    std::string method;
    std::string argument;
};

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    // Calls `method` of the Java class with `args`; returns what it returned as text ("" for a
    // method without a result).
    virtual std::string CallStatic(const std::string& method,
                                   const std::vector<std::string>& args) = 0;
    // Messages from Java that have arrived since the last call, oldest first.
    virtual std::vector<JavaMessage> TakeMessages() = 0;
};

// Messages on their way from the stand-in's Java side to the game; shared with the screens that
// answer later, so that an answer never outlives its mailbox.
struct JavaInbox {
    std::deque<JavaMessage> messages;
    void Post(std::string method, std::string argument) {
        messages.push_back({std::move(method), std::move(argument)});
    }
};

class DesktopJavaBridge : public JavaBridge {
  public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    // A channel SDK that answers every call at once: "initCallBack" is sent when it is made;
    // a rewarded video is watched to its end (loaded, open, impression, completed, rewardVerify,
    // close), an interstitial too (without the reward), a banner shows and hides; the privacy
    // policy is answered with `privacyAnswer`.
    explicit DesktopJavaBridge(const ChannelSettings& settings);
    // With `simulateAds` as above, for the channel `channel`. Without it a silent stand-in, for
    // tests that script the Java side themselves: it records every call and answers nothing.
    explicit DesktopJavaBridge(std::string channel = "desktop", bool simulateAds = true);

    std::string CallStatic(const std::string& method,
                           const std::vector<std::string>& args) override;
    std::vector<JavaMessage> TakeMessages() override;

    // A message from the Java side, delivered at the bridge's next frame.
    void Post(std::string method, std::string argument) {
        inbox_->Post(std::move(method), std::move(argument));
    }
    // What a method returns (getChannel returns the channel's name).
    void SetResult(const std::string& method, std::string result) {
        results_[method] = std::move(result);
    }

    const std::vector<Call>& calls() const { return calls_; }
    int CountCalls(const std::string& method) const;

    // The headless player's answer to the privacy policy: declined, so that a run without a
    // person never consents for one.
    std::string privacyAnswer = "0";

    // Every static method the Java class offers.
    static bool IsJavaMethod(const std::string& method);

  protected:
    // The SDK's side of a call, once it is recorded; this one answers at once.
    virtual void Answer(const std::string& method, const std::vector<std::string>& args);

    const ChannelSettings& settings() const { return settings_; }
    const std::shared_ptr<JavaInbox>& inbox() const { return inbox_; }
    // args[i], or "" when the call gave fewer.
    static std::string Arg(const std::vector<std::string>& args, size_t i) {
        return i < args.size() ? args[i] : std::string();
    }
    bool bannerShown = false;

  private:
    ChannelSettings settings_;
    bool answers_;
    std::map<std::string, std::string> results_;
    std::vector<Call> calls_;
    std::shared_ptr<JavaInbox> inbox_ = std::make_shared<JavaInbox>();
};

}  // namespace cf
