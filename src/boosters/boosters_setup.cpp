#include "boosters/boosters_setup.h"

#include <filesystem>

#include "board/slot.h"
#include "boosters/booster_button.h"
#include "boosters/booster_cut.h"
#include "boosters/booster_finger.h"
#include "boosters/booster_list.h"
#include "boosters/booster_pages_check.h"
#include "boosters/booster_shake.h"
#include "boosters/booster_switch.h"
#include "boosters/selected_booster_icon.h"
#include "boosters/store_offer_list.h"
#include "boosters/su_booster_button.h"
#include "boosters/su_boosters.h"
#include "platform/content.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/world.h"
#include "ui/dina_label.h"

namespace cf {

void RegisterBoostersTypes(World& world) {
    auto& types = world.componentTypes();
    types.Register<BoosterButton>("BoosterButton");
    types.Register<BoosterList>("BoosterList");
    types.Register<SelectedBoosterIcon>("SelectedBoosterIcon");
    types.Register<StoreOfferList>("StoreOfferList");
    types.Register<BoosterCut>("BoosterCut");
    types.Register<BoosterFinger>("BoosterFinger");
    types.Register<BoosterSwitch>("BoosterSwitch");
    types.Register<BoosterShake>("BoosterShake");
    types.Register<SUBoosterButton>("SUBoosterButton");
    types.Register<SUBoosterBombs>("SUBoosterBombs");
    types.Register<SUBoosterRainbow>("SUBoosterRainbow");
    types.Register<SUBoosterLadybird>("SUBoosterLadybird");
}

// The booster pages and templates are part of the pages and content files, read by their own
// loaders.
void LoadBoostersData(World& world, const std::string& dataDir) {
    (void)world;
    (void)dataDir;
}

void CheckBoostersData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    const std::string path = dataDir + "/ui.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    try {
        JsonDoc doc = JsonDoc::ReadFile(path);
        if (doc.ok()) CheckBoosterPages(doc.Root(), report.errors);
    } catch (const DataError&) {
        // A file that cannot be read is reported by the pages' own check, as is one that is no
        // JSON (the document's problems above).
    }
}

void AddBoostersToGameScene(World& world, SceneObject& root) {
    (void)world;
    (void)root;
    DinaLabel::links().boosterSelectedId = [] { return BoosterButton::boosterSelectedId(); };
}

}  // namespace cf
