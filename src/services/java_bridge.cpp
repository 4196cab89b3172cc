#include "services/java_bridge.h"

namespace cf {

DesktopJavaBridge::DesktopJavaBridge(std::string channel, bool simulateAds)
    : simulateAds_(simulateAds) {
    results_["getChannel"] = std::move(channel);
}

std::string DesktopJavaBridge::CallStatic(const std::string& method,
                                          const std::vector<std::string>& args) {
    calls_.push_back({method, args});
    if (simulateAds_ && method == "showRewardAd") {
        // type 0 (rewarded video); open, rewardVerify, completed, close.
        const std::string name = args.empty() ? std::string() : args[0];
        for (const char* state : {"5", "6", "7", "3"})
            Post("onAdCallBack", std::string("0#") + state + "#" + name);
    }
    auto it = results_.find(method);
    return it == results_.end() ? std::string() : it->second;
}

std::vector<JavaMessage> DesktopJavaBridge::TakeMessages() {
    std::vector<JavaMessage> out(inbox_.begin(), inbox_.end());
    inbox_.clear();
    return out;
}

void DesktopJavaBridge::Post(std::string method, std::string argument) {
    inbox_.push_back({std::move(method), std::move(argument)});
}

int DesktopJavaBridge::CountCalls(const std::string& method) const {
    int n = 0;
    for (const Call& c : calls_)
        n += c.method == method ? 1 : 0;
    return n;
}

}  // namespace cf
