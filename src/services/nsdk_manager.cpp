/*
 * Connects the game to the Java side and plays the background music. Requests go out as named
 * calls through one bridge per world; answers come back as messages that Update collects and
 * dispatches by name through `handlers_`. Ad requests store a callback by ad kind, and
 * onAdCallBack later finds it by the type number in the message. One instance lives across scene
 * loads: a second one destroys itself in Awake and takes no messages. A bridge of one's own should
 * be set before that Awake, which otherwise creates the desktop one.
 */
#include "services/nsdk_manager.h"

#include <filesystem>
#include <system_error>

#include "platform/world.h"
#include "progress/decimal_text.h"
#include "progress/user_profile_utils.h"
#include "services/channel_settings.h"
#include "services/java_bridge.h"
#include "services/steam_cloud_prefs.h"

namespace cf {

namespace {

constexpr const char* kLog = "NSdk";

// Held by the world and not in globals, so each world has its own instance, bridge and resource
// folder.
struct NSdkStatics {
    Ref<NSdkManager> sInstance;
    std::unique_ptr<JavaBridge> appJavaBridge;
    std::string resourceFolder;
};
NSdkStatics& Statics() {
    return World::Current().Get<NSdkStatics>();
}

// A resource name stays inside its folder: no absolute path, no "..", no backslash.
bool IsPlainResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// The file of a resource: the name as given or with a sound file's extension; "" when absent.
std::string FindAudioResource(const std::string& folder, const std::string& name) {
    if (folder.empty()) return {};
    std::error_code ec;
    // The name as given is tried first, then the extensions in this order, and the first regular
    // file wins: "Audio/theme" finds theme.ogg before theme.wav. The error code keeps an
    // unreadable path from throwing.
    for (const char* ext : {"", ".ogg", ".wav", ".mp3", ".flac"}) {
        const std::string path = folder + "/" + name + ext;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace

// The text that onAdCallBack takes apart again. An empty name still leaves the second '#', so the
// message keeps its three fields.
std::string AdMessage(adType type, adFinishState state, const std::string& name) {
    return std::to_string(static_cast<int>(type)) + "#" + std::to_string(static_cast<int>(state)) +
           "#" + name;
}

NSdkManager* NSdkManager::instance() {
    return Statics().sInstance.get();
}

void NSdkManager::SetJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    // Destroys the previous bridge, so references obtained from appJavaBridge() are no longer
    // valid. After a null bridge the next use creates the desktop one.
    Statics().appJavaBridge = std::move(bridge);
}

JavaBridge& NSdkManager::appJavaBridge() {
    auto& bridge = Statics().appJavaBridge;
    if (!bridge)
        bridge = std::make_unique<DesktopJavaBridge>(ChannelSettings::Of(World::Current()));
    return *bridge;
}

SteamCloudPrefs& NSdkManager::SteamStorage() {
    return SteamCloudPrefs::SteamStorage();
}

const ChannelSettings& NSdkManager::settings() {
    return ChannelSettings::Of(World::Current());
}

void NSdkManager::SetResourceFolder(std::string folder) {
    Statics().resourceFolder = std::move(folder);
}

const std::string& NSdkManager::resourceFolder() {
    return Statics().resourceFolder;
}

void NSdkManager::Awake() {
    SteamStorage();
    auto& st = Statics();
    if (st.sInstance && st.sInstance != this) {
        // Keeps this copy's Update from taking messages meant for the first instance, should it
        // still run before the object is gone.
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    st.sInstance = this;
    // Only a root is kept across scene loads.
    if (gameObject().parent()) gameObject().SetParent(nullptr);
    world().DontDestroyOnLoad(&gameObject());
    // Called for its side effect: the bridge exists from here on, and a desktop one has its
    // initCallBack waiting for the first Update.
    appJavaBridge();
    AudioSource& music = gameObject().AddComponent<AudioSource>();
    music.music = true;
    audioMgr = &music;
}

void NSdkManager::OnDestroy() {
    auto& st = Statics();
    // A duplicate that goes away must not unregister the instance that stays.
    if (st.sInstance == this) st.sInstance.reset();
}

void NSdkManager::Update() {
    if (duplicate_) return;
    // The batch is fixed before the first handler runs. If initCallBack asks for the privacy
    // policy, the desktop bridge's answer is queued and handled in the next frame's Update.
    for (const JavaMessage& m : appJavaBridge().TakeMessages())
        ReceiveMessage(m.method, m.argument);
}

std::string NSdkManager::CallJava(const std::string& method, const std::vector<std::string>& args) {
    return appJavaBridge().CallStatic(method, args);
}

// --- Calls --------------------------------------------------------------------------------

std::string NSdkManager::getChannel() {
    // An empty answer is no channel yet: ask again next time.
    if (channel.empty()) channel = CallJava("getChannel");
    return channel;
}

void NSdkManager::showPrivacyPolicy() {
    CallJava("showPrivacyPolicy");
}
void NSdkManager::showSplashAd() {
    CallJava("showSplashAd");
}
void NSdkManager::showExit() {
    CallJava("showExit");
}
void NSdkManager::showMoreGame() {
    CallJava("showMoreGame");
}
void NSdkManager::showRate() {
    CallJava("showRate");
}
void NSdkManager::showTips(const std::string& text) {
    CallJava("showTips", {text});
}

void NSdkManager::loadRewardAd(const std::string& adName, AdCallback callback) {
    // Loading and showing share one slot per ad kind, so the newer callback replaces the older one
    // and also receives any late states of the earlier request.
    rewardAdCallback = std::move(callback);
    CallJava("loadRewardAd", {adName});
}
void NSdkManager::showRewardAd(const std::string& adName, AdCallback callback) {
    rewardAdCallback = std::move(callback);
    // Set along with the callback before the call goes out, so both are in place when an answer
    // arrives. It is a flag and not a count, and only showing a video sets it; loading leaves it
    // alone.
    rewardOwed_ = true;
    CallJava("showRewardAd", {adName});
}
// The interstitial and banner calls take no name on the Java side.
void NSdkManager::loadInsertAd(const std::string&, AdCallback callback) {
    insertAdCallback = std::move(callback);
    CallJava("loadInsertAd");
}
void NSdkManager::showInsertAd(const std::string&, AdCallback callback) {
    insertAdCallback = std::move(callback);
    CallJava("showInsertAd");
}
void NSdkManager::showBannerAd(const std::string&, AdCallback callback) {
    bannerAdCallback = std::move(callback);
    CallJava("showBannerAd");
}
void NSdkManager::hideBannerAd(const std::string&, AdCallback callback) {
    // Replaces the callback given to showBannerAd, so the close state goes to the one passed here.
    bannerAdCallback = std::move(callback);
    CallJava("hideBannerAd");
}

void NSdkManager::loadFloat() {
    CallJava("loadFloat");
}
void NSdkManager::showFloat() {
    CallJava("showFloat");
}
void NSdkManager::hideFloat() {
    CallJava("hideFloat");
}

// --- Background music -----------------------------------------------------------------------

void NSdkManager::Play(const std::string& fileName) {
    // Asking for the current track again lets it play on without a restart. Stop clears the name,
    // so the same track can be started afterwards.
    if (fileName == curMusicName) return;
    const std::string resource = "Audio/" + fileName;
    std::string path;
    if (!IsPlainResourceName(fileName))
        world().log().Error(kLog, "Play: \"" + fileName + "\" is not a resource name");
    else
        path = FindAudioResource(Statics().resourceFolder, resource);
    // Reached for a refused name as well, whose path stayed empty; that case logs both the error
    // and this warning.
    if (path.empty()) {
        ac.reset();
        world().log().Warning(kLog, "Play: no audio resource " + resource);
    } else {
        ac = std::make_shared<AudioClip>(AudioClip{resource, path, true});
    }
    if (AudioSource* source = audioMgr.get()) {
        // Without a clip the source falls silent, as a player given nothing to play does.
        source->Stop();
        source->clip = ac;
        source->Play();
    }
    // Remembered even when no file was found, so repeated calls with a missing name neither search
    // nor warn again until another name or Stop.
    curMusicName = fileName;
}

void NSdkManager::Stop() {
    if (AudioSource* source = audioMgr.get()) source->Stop();
    curMusicName.clear();
    world().log().Info(kLog, "Stop background music");
}

// --- Messages -----------------------------------------------------------------------------

void NSdkManager::ReceiveMessage(const std::string& method, const std::string& argument) {
    // Update's way in. The table limits what a message can call: a name that is not in it is
    // logged and dropped.
    auto it = handlers_.find(method);
    if (it == handlers_.end()) {
        world().log().Error(kLog, "unknown message from Java: " + method + "(" + argument + ")");
        return;
    }
    (this->*(it->second))(argument);
}

bool NSdkManager::OnMessage(std::string_view name, const std::any& arg) {
    auto it = handlers_.find(std::string(name));
    // False leaves the message unclaimed. A known name with the wrong kind of argument returns
    // true below, since the message was meant for this class.
    if (it == handlers_.end()) return false;
    // Matches an exact std::string only; a string literal stored in the any is a const char* and
    // gives nullptr.
    const std::string* text = std::any_cast<std::string>(&arg);
    if (!text) {
        world().log().Error(kLog, std::string(name) + ": the argument is not a text; dropped");
        return true;
    }
    (this->*(it->second))(*text);
    return true;
}

// The first message of a session decides what appears: the splash ad if consent was stored
// earlier, otherwise the privacy policy, whose answer arrives in setPrivacyPolicy.
void NSdkManager::initCallBack(const std::string& text) {
    world().log().Info(kLog, "initCallBack == " + text);
    if (world().prefs().GetInt(ProfileKeys::kAgreePrivacyPolicy, 0) == 1)
        showSplashAd();
    else
        showPrivacyPolicy();
}

void NSdkManager::setPrivacyPolicy(const std::string& answer) {
    // Only the exact text "1" is consent. Any other answer stores nothing, so the policy is shown
    // again at the next initCallBack.
    if (answer != "1") {
        world().log().Info(kLog, "setPrivacyPolicy == " + answer + ": no consent given");
        return;
    }
    PrefStore& prefs = world().prefs();
    prefs.SetInt(ProfileKeys::kAgreePrivacyPolicy, 1);
    // The consent must survive this run even if nothing else is saved before it ends.
    prefs.TrySave(world().log(), kLog, "the consent");
}

void NSdkManager::onAdCallBack(const std::string& message) {
    auto fields = SplitKeepingEmpty(message, '#');
    // Type and state come first, so a '#' inside the name only adds fields at the end: "coins#2"
    // gives four fields and still passes. The name itself is not handed to the callback.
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
            // A whole number that is none of the three ad kinds is ignored without a log line.
            return;
    }
    if (*type == static_cast<int>(adType::rewardad) &&
        *state == static_cast<int>(adFinishState::rewardVerify)) {
        // The callback stays stored for the video's later answers: without this a repeated
        // message would pay the reward again.
        if (!rewardOwed_) {
            world().log().Warning(kLog,
                                  "onAdCallBack: a reward with no video shown since the "
                                  "last one; dropped (\"" +
                                      message + "\")");
            return;
        }
        // Settled before the callback is looked at, so the reward counts as paid even when no
        // callback is stored. With one video shown, a first rewardVerify passes and a second is
        // dropped above.
        rewardOwed_ = false;
    }
    if (!*slot) return;
    // A copy: the callback may store a new one (ask for the next video) while it runs.
    AdCallback callback = *slot;
    callback(static_cast<adFinishState>(*state));
}

}  // namespace cf
