#pragma once
// The door to the Android application's Java layer: calls of static methods of a Java class by
// name with string arguments. Answers come back later as messages to a scene object (a method
// name and one string argument), delivered on the game's frame thread.
//
// On Android the engine's Java interop stands behind this; on the desktop, DesktopJavaBridge
// plays the Java side: it records every call, answers from a table, and queues the messages the
// channel SDK would send, which the bridge component hands to the game at its next frame.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

class DesktopJavaBridge final : public JavaBridge {
  public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    // With `simulateAds`, a rewarded video is "watched" at once: the answers a channel SDK
    // sends for a watched video (open, reward, completed, close) are queued. Without it, calls
    // get no answer and tests post the messages they need.
    explicit DesktopJavaBridge(std::string channel = "desktop", bool simulateAds = true);

    std::string CallStatic(const std::string& method,
                           const std::vector<std::string>& args) override;
    std::vector<JavaMessage> TakeMessages() override;

    // A message from the Java side, delivered at the bridge's next frame.
    void Post(std::string method, std::string argument);
    // What a method returns (getChannel returns the channel given at construction).
    void SetResult(const std::string& method, std::string result) {
        results_[method] = std::move(result);
    }

    const std::vector<Call>& calls() const { return calls_; }
    int CountCalls(const std::string& method) const;

  private:
    std::map<std::string, std::string> results_;
    bool simulateAds_;
    std::vector<Call> calls_;
    std::deque<JavaMessage> inbox_;
};

}  // namespace cf
