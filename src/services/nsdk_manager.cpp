#include "services/nsdk_manager.h"

#include "platform/world.h"
#include "progress/decimal_text.h"
#include "services/java_bridge.h"

namespace cf {

namespace {

constexpr const char* kLog = "NSdk";

struct NSdkStatics {
    Ref<NSdkManager> sInstance;
    std::unique_ptr<JavaBridge> appJavaBridge;
};
NSdkStatics& Statics() {
    return World::Current().Get<NSdkStatics>();
}

}  // namespace

NSdkManager* NSdkManager::instance() {
    return Statics().sInstance.get();
}

void NSdkManager::SetJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    Statics().appJavaBridge = std::move(bridge);
}

JavaBridge& NSdkManager::appJavaBridge() {
    auto& bridge = Statics().appJavaBridge;
    if (!bridge) bridge = std::make_unique<DesktopJavaBridge>();
    return *bridge;
}

void NSdkManager::Awake() {
    auto& st = world().Get<NSdkStatics>();
    if (st.sInstance && st.sInstance != this) {
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    st.sInstance = this;
    if (!gameObject().parent()) world().DontDestroyOnLoad(&gameObject());
    appJavaBridge();
}

void NSdkManager::OnDestroy() {
    auto& st = world().Get<NSdkStatics>();
    if (st.sInstance == this) st.sInstance.reset();
}

void NSdkManager::Update() {
    if (duplicate_) return;
    for (const JavaMessage& m : appJavaBridge().TakeMessages())
        ReceiveMessage(m.method, m.argument);
}

std::string NSdkManager::CallJava(const std::string& method, const std::vector<std::string>& args) {
    return appJavaBridge().CallStatic(method, args);
}

void NSdkManager::showRewardAd(const std::string& adName, AdCallback callback) {
    rewardAdCallback = std::move(callback);
    CallJava("showRewardAd", {adName});
}

void NSdkManager::ReceiveMessage(const std::string& method, const std::string& argument) {
    auto it = handlers_.find(method);
    if (it == handlers_.end()) {
        world().log().Error(kLog, "unknown message from Java: " + method + "(" + argument + ")");
        return;
    }
    (this->*(it->second))(argument);
}

bool NSdkManager::OnMessage(std::string_view name, const std::any& arg) {
    auto it = handlers_.find(std::string(name));
    if (it == handlers_.end()) return false;
    const std::string* text = std::any_cast<std::string>(&arg);
    (this->*(it->second))(text ? *text : std::string());
    return true;
}

void NSdkManager::onAdCallBack(const std::string& message) {
    auto fields = SplitKeepingEmpty(message, '#');
    if (fields.size() < 3) {
        world().log().Error(
            kLog, "onAdCallBack: expected \"type#state#name\", got \"" + message + "\"; dropped");
        return;
    }
    auto type = ParseInt32(fields[0]);
    auto state = ParseInt32(fields[1]);
    if (!type || !state) {
        world().log().Error(kLog, "onAdCallBack: type and state must be whole numbers in \"" +
                                      message + "\"; dropped");
        return;
    }
    AdCallback* slot = nullptr;
    switch (*type) {
        case static_cast<int>(adType::rewardad):
            slot = &rewardAdCallback;
            break;
        case static_cast<int>(adType::insertad):
            slot = &insertAdCallback;
            break;
        case static_cast<int>(adType::bannerad):
            slot = &bannerAdCallback;
            break;
        default:
            return;
    }
    if (!*slot) return;
    // A copy: the callback may store a new one (ask for the next video) while it runs.
    AdCallback callback = *slot;
    callback(static_cast<adFinishState>(*state));
}

}  // namespace cf
