#include "ui/ui_setup.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "game/game_setup.h"
#include "platform/animation.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"
#include "progress/kelo_store_purchaser.h"
#include "progress/store_catalogue.h"
#include "ui/cpanel.h"
#include "ui/item_counter.h"
#include "ui/presentation_setup.h"
#include "ui/ui_assistant.h"

// data/ui.json: the panels of the game scene and the pages made of them.
//
//   {"clips": {"PopupShow": {...}, "PopupHide": {...}},          clips any panel may name
//    "panels": [
//      {"name": "LevelList"},                                  a bare named panel
//      {"name": "Pause", "template": "PausePanel",             a content template
//       "show": "Show", "hide": "Hide"},                       its show and hide clips
//      {"name": "StoreComment", "object": {"text": {...}}}],   an object described in place
//    "pages": [
//      {"name": "LevelList", "panels": ["LevelList"], "ignoring_panels": [],
//       "soundtrack": "Map", "show_ads": false, "default_page": true,
//       "setTimeScale": true, "timeScale": 1}]}
//
// Panels start hidden; the first page marked default_page is shown at the first frame.

namespace cf {

namespace fs = std::filesystem;

namespace {

// 'text', built by appending: g++ 12 warns wrongly (-Wrestrict) on "'" + std::string(...).
std::string Quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q.append(s);
    q += '\'';
    return q;
}

constexpr const char* kUiFile = "ui.json";

// Pages and panels the game's code shows or hides by name.
constexpr const char* kRequiredPages[] = {"LevelList",       "LevelSelectedPopup",
                                          "NotEnoughLives",  "Loading",
                                          "Field",           "TargetIsReached",
                                          "NoMoreMoves",     "YouWin",
                                          "YouWinBestScore", "YouLose",
                                          "Pause",           "Store",
                                          "RateIt"};
constexpr const char* kRequiredPanels[] = {"RateIt", "NewVersion"};

struct PanelDef {
    std::string name;
    std::string templateKey;
    std::optional<ObjectTemplate> object;
    std::optional<std::string> show, hide;
    bool active = false;
};

struct PageDef {
    std::string name;
    std::vector<std::string> panels;
    std::vector<std::string> ignoring_panels;
    std::string soundtrack = "-";
    bool show_ads = false;
    bool default_page = false;
    bool setTimeScale = true;
    float timeScale = 1;
};

struct UiLayout {
    std::map<std::string, AnimationClip> clips;  // shared by panels, by name
    std::vector<PanelDef> panels;
    std::vector<PageDef> pages;
};

bool HasClip(const ObjectTemplate& t, const std::string& clip) {
    for (const ObjectTemplate::Part& part : t.components)
        if (part.type == "Animation" && part.props.contains("clips") &&
            part.props["clips"].is_object() && part.props["clips"].contains(clip))
            return true;
    return false;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += (all.empty() ? "" : "\n") + l;
    return all;
}

// Reads the layout, adding every problem to `errors` with its place. `content` (when given)
// is asked whether a template exists and has the clips named.
UiLayout ParseLayout(const nlohmann::json& j, const std::string& file, const Content* content,
                     std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    UiLayout out;
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(where + ": " + what);
    };
    if (!j.is_object()) {
        error(file, "expected an object with \"panels\" and \"pages\"");
        return out;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "clips" && it.key() != "panels" && it.key() != "pages" &&
            it.key() != "comment")
            error(file, "unknown field '" + it.key() + "'");
    if (j.contains("clips")) {
        if (!j["clips"].is_object())
            error(file, "\"clips\" must be an object of named clips");
        else
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
                const std::string where = file + ": clip '" + it.key() + "'";
                try {
                    if (!it.value().is_object()) throw DataError(where + ": expected an object");
                    out.clips[it.key()] = AnimationClip::Parse(it.key(), Props(it.value(), where));
                } catch (const DataError& ex) {
                    errors.push_back(ex.what());
                }
            }
    }

    auto text = [&](const nlohmann::json& e, const char* key, const std::string& where,
                    std::string& into) {
        if (!e.contains(key)) return false;
        if (!e[key].is_string()) {
            error(where, Quoted(key) + " must be a text");
            return false;
        }
        into = e[key].get<std::string>();
        return true;
    };
    auto flag = [&](const nlohmann::json& e, const char* key, const std::string& where,
                    bool& into) {
        if (!e.contains(key)) return;
        if (!e[key].is_boolean())
            error(where, Quoted(key) + " must be true or false");
        else
            into = e[key].get<bool>();
    };
    auto names = [&](const nlohmann::json& e, const char* key, const std::string& where,
                     std::vector<std::string>& into) {
        if (!e.contains(key)) return;
        if (!e[key].is_array()) {
            error(where, Quoted(key) + " must be a list of panel names");
            return;
        }
        for (const auto& n : e[key]) {
            if (!n.is_string())
                error(where, Quoted(key) + " must be a list of panel names");
            else
                into.push_back(n.get<std::string>());
        }
    };

    std::set<std::string> panelNames;
    if (!j.contains("panels") || !j["panels"].is_array()) {
        error(file, "\"panels\" must be a list");
    } else {
        for (size_t i = 0; i < j["panels"].size(); ++i) {
            const auto& e = j["panels"][i];
            std::string where = file + ": panels[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                error(where, "expected an object");
                continue;
            }
            PanelDef def;
            if (!text(e, "name", where, def.name) || def.name.empty()) {
                error(where, "'name' is missing");
                continue;
            }
            where += " '" + def.name + "'";
            for (auto it = e.begin(); it != e.end(); ++it) {
                static const std::set<std::string> known = {"name", "template", "object",
                                                            "show", "hide",     "active"};
                if (!known.count(it.key())) error(where, "unknown field '" + it.key() + "'");
            }
            if (!panelNames.insert(def.name).second) error(where, "another panel has this name");
            text(e, "template", where, def.templateKey);
            if (e.contains("object")) {
                if (!def.templateKey.empty()) error(where, "give 'template' or 'object', not both");
                try {
                    def.object = Content::Parse(e["object"], where + ": object");
                } catch (const DataError& ex) {
                    errors.push_back(ex.what());
                }
            }
            std::string clip;
            if (text(e, "show", where, clip)) def.show = clip;
            if (text(e, "hide", where, clip)) def.hide = clip;
            flag(e, "active", where, def.active);
            const ObjectTemplate* look = def.object ? &*def.object : nullptr;
            if (content && !def.templateKey.empty()) {
                if (!content->Has(def.templateKey))
                    error(where, "no content template '" + def.templateKey + "'");
                else
                    look = &content->Get(def.templateKey);
            }
            // A bare panel has no clips; a template's are known when its content is.
            const bool clipsKnown = def.templateKey.empty() || content;
            for (const auto* clip : {&def.show, &def.hide})
                if (clipsKnown && *clip && !clip->value().empty() &&
                    !out.clips.count(clip->value()) && !(look && HasClip(*look, clip->value())))
                    error(where, "no animation clip '" + clip->value() + "' on the panel");
            out.panels.push_back(std::move(def));
        }
    }

    std::set<std::string> pageNames;
    bool anyDefault = false;
    if (!j.contains("pages") || !j["pages"].is_array()) {
        error(file, "\"pages\" must be a list");
    } else {
        for (size_t i = 0; i < j["pages"].size(); ++i) {
            const auto& e = j["pages"][i];
            std::string where = file + ": pages[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                error(where, "expected an object");
                continue;
            }
            PageDef def;
            if (!text(e, "name", where, def.name) || def.name.empty()) {
                error(where, "'name' is missing");
                continue;
            }
            where += " '" + def.name + "'";
            for (auto it = e.begin(); it != e.end(); ++it) {
                static const std::set<std::string> known = {
                    "name",     "panels",       "ignoring_panels", "soundtrack",
                    "show_ads", "default_page", "setTimeScale",    "timeScale"};
                if (!known.count(it.key())) error(where, "unknown field '" + it.key() + "'");
            }
            if (!pageNames.insert(def.name).second) error(where, "another page has this name");
            names(e, "panels", where, def.panels);
            names(e, "ignoring_panels", where, def.ignoring_panels);
            for (const auto* list : {&def.panels, &def.ignoring_panels})
                for (const std::string& p : *list)
                    if (!panelNames.count(p)) error(where, "no panel named '" + p + "'");
            for (const std::string& p : def.panels)
                for (const std::string& q : def.ignoring_panels)
                    if (p == q) error(where, "the panel '" + p + "' is both shown and ignored");
            text(e, "soundtrack", where, def.soundtrack);
            if (def.soundtrack.empty())
                error(where, "'soundtrack' is empty (\"-\" keeps the music)");
            flag(e, "show_ads", where, def.show_ads);
            flag(e, "default_page", where, def.default_page);
            flag(e, "setTimeScale", where, def.setTimeScale);
            if (e.contains("timeScale")) {
                if (!e["timeScale"].is_number() || e["timeScale"].get<double>() < 0 ||
                    e["timeScale"].get<double>() > 100)
                    error(where, "'timeScale' must be a number from 0 to 100");
                else
                    def.timeScale = e["timeScale"].get<float>();
            }
            if (def.default_page && anyDefault)
                warnings.push_back(where +
                                   ": another page is the default already; this flag "
                                   "is never used");
            anyDefault = anyDefault || def.default_page;
            out.pages.push_back(std::move(def));
        }
        if (!anyDefault) error(file, "no page has \"default_page\": nothing shows at start");
    }

    for (const char* page : kRequiredPages)
        if (!pageNames.count(page))
            error(file, std::string("the game shows the page '") + page + "', which is missing");
    for (const char* panel : kRequiredPanels)
        if (!panelNames.count(panel))
            error(file, std::string("the game uses the panel '") + panel + "', which is missing");
    return out;
}

UiLayout& WorldLayout(World& world) {
    return world.Get<UiLayout>();
}

// The offers of the store catalogue, each on its panel.
void CheckOffers(const UiLayout& layout, const StoreCatalogue& store,
                 std::vector<std::string>& errors) {
    std::set<std::string> panels;
    for (const PanelDef& p : layout.panels)
        panels.insert(p.name);
    for (const StoreOffer& offer : store.offers) {
        if (!panels.count(offer.panel))
            errors.push_back(std::string("store.json: offer '") + offer.name +
                             "': no panel named '" + offer.panel + "' in " + kUiFile);
        if (!panels.count(offer.commentPanel))
            errors.push_back(std::string("store.json: offer '") + offer.name +
                             "': no comment panel named '" + offer.commentPanel + "' in " +
                             kUiFile);
    }
}

SceneObject& MakeObject(World& world, const std::string& name, const std::string& templateKey,
                        const std::optional<ObjectTemplate>& object, SceneObject& parent) {
    SceneObject* o = nullptr;
    if (!templateKey.empty())
        o = &world.content().Instantiate(templateKey, &parent);
    else if (object)
        o = &world.content().Instantiate(*object, &parent);
    else
        o = &world.CreateObject(name, &parent);
    o->SetName(name);
    return *o;
}

void PlaceOffers(World& world, UIAssistant& ui) {
    for (const StoreOffer& offer : WorldStoreCatalogue(world).offers) {
        CPanel* panel = ui.FindPanel(offer.panel);
        if (!panel)
            throw DataError(std::string("store.json: offer '") + offer.name +
                            "': no panel named '" + offer.panel + "' in " + kUiFile);
        SceneObject& o =
            MakeObject(world, offer.name, offer.templateKey, std::nullopt, panel->gameObject());
        if (offer.templateKey.empty()) {
            world.CreateObject("Price", &o).AddComponent<TextRenderer>();
            world.CreateObject("Button", &o);
        }
        auto* p = o.GetComponent<KeloStorePurchaser>();
        if (!p) p = &o.AddComponent<KeloStorePurchaser>();
        p->seedsCount = offer.seedsCount;
        p->goodId = offer.goodId;
        p->goodCount = offer.goodCount;
        p->rewardedVideo = offer.rewardedVideo;
        if (SceneObject* price = o.Find("Price")) p->price = price->GetComponent<TextRenderer>();
        p->purchaseButton = o.Find("Button");
        if (CPanel* comment = ui.FindPanel(offer.commentPanel)) {
            p->panelComment = &comment->gameObject();
            p->commentWanning = comment->gameObject().GetComponentInChildren<TextRenderer>(true);
        }
    }
}

}  // namespace

void RegisterUiTypes(World& world) {
    auto& types = world.componentTypes();
    types.Register<UIAssistant>("UIAssistant");
    types.Register<CPanel>("CPanel");
    types.Register<ItemCounter>("ItemCounter");
    RegisterPresentationTypes(world);
}

void LoadUiData(World& world, const std::string& dataDir) {
    LoadPresentationData(world, dataDir);
    const std::string path = dataDir + "/" + kUiFile;
    std::error_code ec;
    // A data folder without pages (a test's) builds a scene without panels.
    if (!fs::exists(path, ec)) return;
    std::vector<std::string> errors, warnings;
    UiLayout layout = ParseLayout(ReadJsonFile(path), path, nullptr, errors, warnings);
    if (!errors.empty()) throw DataError(Join(errors));
    WorldLayout(world) = std::move(layout);
}

void CheckUiData(World& world, const std::string& dataDir, DataReport& report) {
    CheckPresentationData(world, dataDir, report);
    const std::string path = dataDir + "/" + kUiFile;
    // Templates are looked up in the data folder's own content file.
    Content content(world);
    const std::string contentPath = dataDir + "/content.json";
    std::error_code ec;
    bool haveContent = false;
    if (fs::exists(contentPath, ec)) {
        try {
            content.LoadFile(contentPath);
            haveContent = true;
        } catch (const DataError&) {
            // Reported by the content's own check.
        }
    }
    UiLayout layout = ParseLayout(ReadJsonFile(path), path, haveContent ? &content : nullptr,
                                  report.errors, report.warnings);
    const std::string storePath = dataDir + "/store.json";
    if (fs::exists(storePath, ec)) {
        std::vector<std::string> ignored;  // the store's own check reports them
        StoreCatalogue store =
            ParseStoreCatalogue(ReadJsonFile(storePath), storePath, ignored, ignored);
        CheckOffers(layout, store, report.errors);
    }
}

void AddUiToGameScene(World& world, SceneObject& root) {
    AddPresentationToGameScene(world, root);
    SceneObject& uiObject = world.CreateObject("UI", &root);
    UIAssistant& ui = uiObject.AddComponent<UIAssistant>();
    const UiLayout& layout = WorldLayout(world);
    for (const PanelDef& def : layout.panels) {
        SceneObject& o = MakeObject(world, def.name, def.templateKey, def.object, uiObject);
        auto* panel = o.GetComponent<CPanel>();
        if (!panel) panel = &o.AddComponent<CPanel>();
        if (def.show) panel->show = *def.show;
        if (def.hide) panel->hide = *def.hide;
        for (const std::string* clip : {&panel->show, &panel->hide}) {
            auto shared = layout.clips.find(*clip);
            if (clip->empty() || shared == layout.clips.end()) continue;
            auto* anim = o.GetComponent<Animation>();
            if (!anim) anim = &o.AddComponent<Animation>();
            if (!anim->Has(*clip)) anim->AddClip(shared->second);
        }
        o.SetActive(def.active);
    }
    ui.CollectPanels();
    for (const PageDef& def : layout.pages) {
        UIAssistant::Page page;
        page.name = def.name;
        for (const std::string& n : def.panels)
            page.panels.emplace_back(ui.FindPanel(n));
        for (const std::string& n : def.ignoring_panels)
            page.ignoring_panels.emplace_back(ui.FindPanel(n));
        page.soundtrack = def.soundtrack;
        page.show_ads = def.show_ads;
        page.default_page = def.default_page;
        page.setTimeScale = def.setTimeScale;
        page.timeScale = def.timeScale;
        ui.pages.push_back(std::move(page));
    }
    PlaceOffers(world, ui);
}

}  // namespace cf
