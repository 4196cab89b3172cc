#pragma once
// A world with the long-lived progress components, a page manager with a few pages and the
// channel bridge on a desktop stand-in that answers nothing by itself. The saved profile can be
// seeded before the components read it on their first frame.

#include <string>

#include "platform/render.h"
#include "progress/kelo_store_assistant.h"
#include "progress/live_system_assistant.h"
#include "progress/profile_assistant.h"
#include "progress/user_profile_utils.h"
#include "services/java_bridge.h"
#include "services/nsdk_manager.h"
#include "support/test_world.h"
#include "ui/cpanel.h"
#include "ui/item_counter.h"
#include "ui/ui_assistant.h"

namespace cf::test {

class ProgressTest : public WorldTest {
  protected:
    static constexpr Ticks kMinute = kTicksPerMinute;

    ProgressTest() {
        auto bridge = std::make_unique<DesktopJavaBridge>("desktop", false);
        java = bridge.get();
        NSdkManager::SetJavaBridge(std::move(bridge));
    }

    // Writes a profile into the store as an earlier run would have left it.
    void SeedProfile(const UserProfile& p, bool firstPassDone = true) {
        UserProfile copy = p;
        UserProfileUtils::WriteProfileOnDevice(copy);
        if (firstPassDone) prefs().SetInt("FirstPass", 1);
        prefs().saves = 0;
    }

    // Makes the components; they read the store at the first frame. Without `lives`, no life
    // comes back by itself.
    void Build(bool lives = true) {
        SceneObject& root = world().CreateObject("Game");
        profileAssistant =
            &world().CreateObject("ProfileAssistant", &root).AddComponent<ProfileAssistant>();
        if (lives)
            world().CreateObject("LiveSystemAssistant", &root).AddComponent<LiveSystemAssistant>();
        store =
            &world().CreateObject("KeloStoreAssistant", &root).AddComponent<KeloStoreAssistant>();
        store->items = {{"勺子", "spoon", "消除一个棋子。"}, {"种子", "seed", "货币。"}};
        SceneObject& uiObject = world().CreateObject("UI", &root);
        ui = &uiObject.AddComponent<UIAssistant>();
        for (const char* name : {"Map", "Store", "Comment"}) {
            SceneObject& o = world().CreateObject(name, &uiObject);
            o.AddComponent<CPanel>();
            o.SetActive(false);
        }
        comment =
            &world().CreateObject("Text", uiObject.Find("Comment")).AddComponent<TextRenderer>();
        ui->CollectPanels();
        for (const char* name : {"LevelList", "Store", "Field"}) {
            UIAssistant::Page page;
            page.name = name;
            page.panels.emplace_back(ui->FindPanel(std::string(name) == "Store" ? "Store" : "Map"));
            page.default_page = page.name == "LevelList";
            ui->pages.push_back(page);
        }
        world().CreateObject(NSdkManager::kObjectName).AddComponent<NSdkManager>();
    }

    UserProfile& profile() { return *profileAssistant->local_profile; }
    Ticks Now() { return calendar().LocalNow(); }

    DesktopJavaBridge* java = nullptr;
    ProfileAssistant* profileAssistant = nullptr;
    KeloStoreAssistant* store = nullptr;
    UIAssistant* ui = nullptr;
    TextRenderer* comment = nullptr;
};

}  // namespace cf::test
