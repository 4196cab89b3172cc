// Messages of the channel SDK's Java side: each line of the input is "method<TAB>text", posted
// to the bridge, which takes them in its frames.
#include <memory>

#include "fuzz_support.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "services/java_bridge.h"
#include "services/nsdk_manager.h"

// Sets up a desktop bridge and an SDK manager in a fresh world, posts at most 64 input lines to
// the bridge, and runs a frame after every eighth so that messages are taken in batches. Two
// closing frames follow for what the last batch left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cf;
    World world(1);
    WorldScope scope(world);
    world.SetPrefs(std::make_unique<MemoryPrefStore>());
    auto bridge = std::make_unique<DesktopJavaBridge>("desktop", false);
    // Kept for posting, because the next line moves the owning pointer away.
    DesktopJavaBridge* java = bridge.get();
    NSdkManager::SetJavaBridge(std::move(bridge));
    NSdkManager& sdk = world.CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    int answers = 0;
    sdk.rewardAdCallback = [&](adFinishState) { ++answers; };
    sdk.insertAdCallback = [&](adFinishState) { ++answers; };
    sdk.bannerAdCallback = [&](adFinishState) { ++answers; };
    const std::string text = fuzz::Text(data, size);
    size_t from = 0;
    int lines = 0;
    // With <=, empty input still posts one empty line, as does the end of text after a final
    // newline.
    while (from <= text.size() && lines < 64) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        const size_t tab = line.find('\t');
        java->Post(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
        if (++lines % 8 == 0) world.RunFrames(1);
        from = end + 1;
    }
    world.RunFrames(2);
    return 0;
}
