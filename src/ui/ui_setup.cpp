/*
 * Builds the interface from ui.json in two stages: the text becomes a UiLayout, and the layout
 * becomes live objects. ParseLayout serves both ways in: LoadUiData throws when there are problems
 * and otherwise stores the layout in the world, while CheckUiData collects them in a report and
 * also test-reads components and store offers. AddUiToGameScene and BuildUiScene work from the
 * stored layout, so LoadUiData or ShareUiData has to run before them. Component types are
 * registered earlier still, since templates refer to them by name.
 */
#include "ui/ui_setup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "platform/animation.h"
#include "platform/content.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/ui_controls.h"
#include "platform/world.h"
#include "progress/kelo_store_purchaser.h"
#include "progress/store_catalogue.h"
#include "ui/cascade_callout.h"
#include "ui/cpanel.h"
#include "ui/debug_panel.h"
#include "ui/dina_label.h"
#include "ui/goal_banner.h"
#include "ui/item_counter.h"
#include "ui/level_map_data.h"
#include "ui/level_map_setup.h"
#include "ui/limit_warning.h"
#include "ui/masks.h"
#include "ui/no_lives_popup.h"
#include "ui/presentation_setup.h"
#include "ui/score_bubble.h"
#include "ui/score_count_up.h"
#include "ui/score_display.h"
#include "ui/service_assistant.h"
#include "ui/sound_bank.h"
#include "ui/start_scenes.h"
#include "ui/ui_actions.h"
#include "ui/ui_assistant.h"

// data/ui.json: the panels of the game scene and the pages made of them.
//
//   {"canvas": {"referenceHeight": 960,                      the pages' canvas (units), and
//               "referenceWidth": 540},                      the width it keeps on tall screens
//    "templates": {"UiButton": {...}},                       templates for the pages' objects
//    "clips": {"PopupShow": {...}, "PopupHide": {...}},          clips any panel may name
//    "panels": [
//      {"name": "LevelList"},                                  a bare named panel
//      {"name": "Pause", "template": "PausePanel",             a content template
//       "show": "Show", "hide": "Hide"},                       its show and hide clips
//      {"name": "StoreComment", "object": {"text": {...}}}],   an object described in place
//    "pages": [
//      {"name": "LevelList", "panels": ["LevelList"], "ignoring_panels": [],
//       "soundtrack": "Map", "show_ads": false, "default_page": true,
//       "setTimeScale": true, "timeScale": 1}],
//    "scenes": {"Loading": {...}, "Start": {...}}}           the objects of the small scenes
//
// Panels start hidden; the first page marked default_page is shown at the first frame. The
// panels stand on one canvas, centred on the screen, so that show and hide clips scale them
// about the middle; their elements place themselves with Anchor components.

namespace cf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUiFile = "ui.json";
// The look of an offer that names no template of its own.
constexpr const char* kOfferRow = "StoreOfferRow";

// Pages and panels the game's code shows or hides by name.
constexpr const char* kRequiredPages[] = {"LevelList",       "LevelSelectedPopup",
                                          "NotEnoughLives",  "Loading",
                                          "Field",           "TargetIsReached",
                                          "NoMoreMoves",     "YouWin",
                                          "YouWinBestScore", "YouLose",
                                          "Pause",           "Store",
                                          "RateIt"};
constexpr const char* kRequiredPanels[] = {"RateIt", "NewVersion"};

// One entry of "panels" as read. The look comes from templateKey or from object; with neither, the
// panel is a bare object.
struct PanelDef {
    std::string name;
    std::string templateKey;
    std::optional<ObjectTemplate> object;
    // Unset and empty differ: unset keeps the clip name that the panel's own CPanel came with,
    // while an empty text replaces it with no clip.
    std::optional<std::string> show, hide;
    bool active = false;
    int order = 0;  // added to the sorting order of everything drawn on the panel
};

// The same settings as UIAssistant::Page, but with panel names in place of references, because no
// panel exists while the file is read. AddUiToGameScene resolves the names.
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

// The whole file in a form that can be copied from world to world. Without a ui.json it keeps
// these defaults and yields a canvas with no panels or pages.
struct UiLayout {
    float referenceHeight = 960;
    float referenceWidth = 0;  // none: the canvas is as wide as the screen's shape makes it
    // Just the keys: the templates themselves go into the world's content, and ValidateObjects
    // fetches them from there by key.
    std::vector<std::string> templateKeys;       // of the pages' own templates
    std::map<std::string, AnimationClip> clips;  // shared by panels, by name
    std::vector<PanelDef> panels;
    std::vector<PageDef> pages;
    std::map<std::string, ObjectTemplate> scenes;
};

constexpr const char* kScenes[] = {"Loading", "Start"};

// Looks at the Animation parts of this template itself. A clip that belongs to a child or to an
// embedded template is not counted.
bool HasClip(const ObjectTemplate& t, const std::string& clip) {
    for (const ObjectTemplate::Part& part : t.components) {
        if (part.type != "Animation") continue;
        const nlohmann::json& props = *part.props;
        if (props.contains("clips") && props["clips"].is_object() && props["clips"].contains(clip))
            return true;
    }
    return false;
}

// Reads the layout, reporting every problem to the document at its place. `content` (when
// given) is asked whether a template exists and has the clips named. The objects read keep the
// document for the places of their values.
UiLayout ParseLayout(const std::shared_ptr<JsonDoc>& shared, const Content* content,
                     std::vector<std::string>& warnings) {
    JsonDoc& doc = *shared;
    UiLayout out;
    // A template's problems, each at its place.
    auto parse = [&](const JsonNode& node, const std::string& context) {
        // The problems are gathered apart and then added to the document, so they come out
        // together with those that the nodes report.
        std::vector<std::string> problems;
        ObjectTemplate t = Content::Parse(shared, node.raw(), context, problems);
        for (std::string& line : problems)
            doc.AddProblemLine(std::move(line));
        // Every play builds the pages again from these.
        Content::Prepare(t);
        return t;
    };
    const JsonNode root = doc.Root();
    // Stopping here keeps the messages about missing pages and panels from piling up on top of a
    // syntax problem.
    if (!doc.parsed()) return out;
    if (!root.IsObject()) {
        root.Problem("expected an object with \"panels\" and \"pages\"");
        return out;
    }
    root.Known({"clips", "panels", "pages", "canvas", "templates", "scenes"});
    if (auto c = root.Find("canvas")) {
        auto height = c->Find("referenceHeight");
        auto width = c->Find("referenceWidth");
        // An absent key passes, so either size may be given alone: {"referenceHeight": 1280} sets
        // the height to 1280 and leaves the width at 0, meaning none. A written 0 is refused.
        auto positive = [](const auto& n) { return !n || (n->Number() && *n->Number() > 0); };
        // Both sizes are checked before either is taken, so a bad width leaves the height at its
        // default too.
        if (!c->IsObject() || !positive(height) || !positive(width)) {
            c->Problem(
                "\"canvas\" must be {\"referenceHeight\": a positive number, \"referenceWidth\": "
                "a positive number}");
        } else {
            if (height) out.referenceHeight = static_cast<float>(*height->Number());
            if (width) out.referenceWidth = static_cast<float>(*width->Number());
        }
        if (c->IsObject()) c->Known({"referenceHeight", "referenceWidth"});
    }
    // The keys are noted here, while the template bodies are loaded by the callers through
    // LoadTemplates: after this function in LoadUiData, before it in CheckUiData.
    if (auto t = root.Find("templates")) {
        if (!t->IsObject())
            t->Problem("\"templates\" must be an object of named templates");
        else
            for (const auto& [key, value] : t->Members())
                out.templateKeys.push_back(key);
    }
    if (auto scenes = root.Find("scenes")) {
        if (!scenes->IsObject()) scenes->Problem("\"scenes\" must be an object of scene objects");
        for (const auto& [name, scene] : scenes->Members()) {
            const std::string where = "scene '" + name + "'";
            // A scene under an unknown name is reported but not parsed, so problems inside it
            // don't show until the name is right.
            if (std::find(std::begin(kScenes), std::end(kScenes), name) == std::end(kScenes)) {
                scene.Problem(where + ": unknown scene (expected Loading or Start)");
                continue;
            }
            out.scenes[name] = parse(scene, where);
        }
    }
    if (auto clips = root.Find("clips")) {
        if (!clips->IsObject()) clips->Problem("\"clips\" must be an object of named clips");
        for (const auto& [name, clip] : clips->Members()) {
            // If parsing throws, no entry is made for the clip, because the right side of the
            // assignment runs before the map is touched. A panel that names such a clip is then
            // reported as well.
            auto problems = ReadProps(doc, clip.raw(), "clip '" + name + "'", [&](const Props& p) {
                if (!clip.IsObject()) throw DataError(p.where() + ": expected an object");
                out.clips[name] = AnimationClip::Parse(name, p);
            });
            for (std::string& line : problems)
                doc.AddProblemLine(std::move(line));
        }
    }

    // Each reports at the member's place, after `where` (the entry's name).
    auto text = [](const JsonNode& e, const char* key, const std::string& where,
                   std::string& into) {
        // True means that a text was stored. An absent key gives false in silence and a value of
        // another kind gives false with a problem; both leave `into` as it was, which is how the
        // defaults in the definitions survive.
        auto v = e.Find(key);
        if (!v) return false;
        auto s = v->String();
        if (!s) {
            v->Problem(where + ": " + Quoted(key) + " must be a text");
            return false;
        }
        into = *s;
        return true;
    };
    // Follows the same rule as the text reader: an absent or wrong value leaves the default in
    // place.
    auto flag = [](const JsonNode& e, const char* key, const std::string& where, bool& into) {
        auto v = e.Find(key);
        if (!v) return;
        if (auto b = v->Bool())
            into = *b;
        else
            v->Problem(where + ": " + Quoted(key) + " must be true or false");
    };
    // Good names are kept even when others in the list are bad, and each bad one is reported at
    // its own place.
    auto names = [](const JsonNode& e, const char* key, const std::string& where,
                    std::vector<std::string>& into) {
        auto v = e.Find(key);
        if (!v) return;
        if (!v->IsArray()) {
            v->Problem(where + ": " + Quoted(key) + " must be a list of panel names");
            return;
        }
        for (const JsonNode& n : v->Elements()) {
            if (auto s = n.String())
                into.push_back(*s);
            else
                n.Problem(where + ": " + Quoted(key) + " must be a list of panel names");
        }
    };

    // Filled while the panels are read, and used afterwards to check the names in the pages and
    // the required panels. The panels therefore have to be read first.
    std::set<std::string> panelNames;
    auto panels = root.Find("panels");
    // An absent list has no place of its own in the file, so the problem is then put on the root.
    if (!panels || !panels->IsArray()) {
        (panels ? *panels : root).Problem("\"panels\" must be a list");
    } else {
        const auto list = panels->Elements();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            // The index alone identifies the entry until its name is known; from then on messages
            // read like "panels[3] 'Pause'".
            std::string where = "panels[" + std::to_string(i) + "]";
            if (!e.IsObject()) {
                e.Problem(where + ": expected an object");
                continue;
            }
            PanelDef def;
            // An entry without a usable name is dropped, as pages, offers and the code refer to
            // panels by name.
            if (!text(e, "name", where, def.name) || def.name.empty()) {
                e.Problem(where + ": 'name' is missing");
                continue;
            }
            where += " '" + def.name + "'";
            e.Known({"name", "template", "object", "show", "hide", "active", "order"});
            // A second panel of the same name is reported, yet it is still read to the end, so its
            // other problems show up in the same run.
            if (!panelNames.insert(def.name).second)
                e.Problem(where + ": another panel has this name");
            text(e, "template", where, def.templateKey);
            // The object is parsed even when a template is named too, so its own problems are
            // reported along with the conflict.
            if (auto object = e.Find("object")) {
                if (!def.templateKey.empty())
                    object->Problem(where + ": give 'template' or 'object', not both");
                def.object = parse(*object, where + ": object");
            }
            // Shared by both reads. It is copied only when the reader returns true, so with "show"
            // given and "hide" absent the show clip doesn't slip into hide.
            std::string clip;
            if (text(e, "show", where, clip)) def.show = clip;
            if (text(e, "hide", where, clip)) def.hide = clip;
            flag(e, "active", where, def.active);
            // The range is tested before the value is dereferenced and narrowed to int. An order
            // out of range leaves 0, which means no shift.
            if (auto order = e.Find("order")) {
                if (!order->InRange(-10000, 10000))
                    order->Problem(where + ": 'order' must be a whole number");
                else
                    def.order = static_cast<int>(*order->Integer());
            }
            // Where the clip check looks for the panel's own clips. It points into def, so def may
            // be moved away only after that check.
            const ObjectTemplate* look = def.object ? &*def.object : nullptr;
            // LoadUiData passes no content, so template names are not looked up on that way;
            // CheckUiData passes it when the content file could be loaded.
            if (content && !def.templateKey.empty()) {
                if (!content->Has(def.templateKey))
                    e.At("template")
                        .Problem(where + ": no content template '" + def.templateKey + "'");
                else
                    look = &content->Get(def.templateKey);
            }
            // A bare panel has no clips; a template's are known when its content is.
            const bool clipsKnown = def.templateKey.empty() || content;
            // A name passes when it is empty, when it is listed under the shared "clips", or when
            // the panel's look has it. So "PopupShow" from the shared list works on a bare panel,
            // while an unlisted "Show" has to come from the template or object.
            for (const auto* clip : {&def.show, &def.hide})
                if (clipsKnown && *clip && !clip->value().empty() &&
                    !out.clips.count(clip->value()) && !(look && HasClip(*look, clip->value())))
                    e.Problem(where + ": no animation clip '" + clip->value() + "' on the panel");
            out.panels.push_back(std::move(def));
        }
    }

    std::set<std::string> pageNames;
    bool anyDefault = false;
    auto pages = root.Find("pages");
    if (!pages || !pages->IsArray()) {
        (pages ? *pages : root).Problem("\"pages\" must be a list");
    } else {
        const auto list = pages->Elements();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& e = list[i];
            std::string where = "pages[" + std::to_string(i) + "]";
            if (!e.IsObject()) {
                e.Problem(where + ": expected an object");
                continue;
            }
            PageDef def;
            if (!text(e, "name", where, def.name) || def.name.empty()) {
                e.Problem(where + ": 'name' is missing");
                continue;
            }
            where += " '" + def.name + "'";
            e.Known({"name", "panels", "ignoring_panels", "soundtrack", "show_ads", "default_page",
                     "setTimeScale", "timeScale"});
            // As with panels, a repeated name is reported and the entry is still read and kept.
            if (!pageNames.insert(def.name).second)
                e.Problem(where + ": another page has this name");
            names(e, "panels", where, def.panels);
            names(e, "ignoring_panels", where, def.ignoring_panels);
            // Ignored panels must exist just like shown ones, because both lists are later turned
            // into references by name.
            for (const auto* list : {&def.panels, &def.ignoring_panels})
                for (const std::string& p : *list)
                    if (!panelNames.count(p)) e.Problem(where + ": no panel named '" + p + "'");
            // ShowPage would show such a panel and disregard that it is ignored, so the
            // contradiction is reported. The lists are compared pair by pair.
            for (const std::string& p : def.panels)
                for (const std::string& q : def.ignoring_panels)
                    if (p == q)
                        e.Problem(where + ": the panel '" + p + "' is both shown and ignored");
            // The check for an empty text runs only when the file gives one; without the key the
            // default "-" stays.
            if (text(e, "soundtrack", where, def.soundtrack) && def.soundtrack.empty())
                e.At("soundtrack")
                    .Problem(where + ": 'soundtrack' is empty (\"-\" keeps the music)");
            flag(e, "show_ads", where, def.show_ads);
            flag(e, "default_page", where, def.default_page);
            flag(e, "setTimeScale", where, def.setTimeScale);
            // The limits 0 and 100 are both accepted. An absent or refused value leaves the scale
            // at 1.
            if (auto scale = e.Find("timeScale")) {
                auto v = scale->Number();
                if (!v || *v < 0 || *v > 100)
                    scale->Problem(where + ": 'timeScale' must be a number from 0 to 100");
                else
                    def.timeScale = static_cast<float>(*v);
            }
            // UIAssistant::Start stops at the first default page, so a later flag has no effect.
            // That earns a warning and doesn't keep the data from loading.
            if (def.default_page && anyDefault)
                warnings.push_back(e.Where() + ": " + where +
                                   ": another page is the default already; this flag "
                                   "is never used");
            anyDefault = anyDefault || def.default_page;
            out.pages.push_back(std::move(def));
        }
        // Asked only when the list exists, since a missing list has been reported above.
        if (!anyDefault) pages->Problem("no page has \"default_page\": nothing shows at start");
    }

    // These go to the document as a whole, because a page that isn't there has no place. The loop
    // also runs when the list itself is missing, and then names each required page.
    for (const char* page : kRequiredPages)
        if (!pageNames.count(page))
            doc.Problem(std::string("the game shows the page '") + page + "', which is missing");
    for (const char* panel : kRequiredPanels)
        if (!panelNames.count(panel))
            doc.Problem(std::string("the game uses the panel '") + panel + "', which is missing");
    return out;
}

// The store between loading and building: LoadUiData and ShareUiData write it, the scene builders
// and HasUiScene read it.
UiLayout& WorldLayout(World& world) {
    return world.Get<UiLayout>();
}

// The offers of the store catalogue, each on its panel.
void CheckOffers(const UiLayout& layout, const StoreCatalogue& store,
                 std::vector<std::string>& errors) {
    // The names are collected once for all offers. An offer that lacks both panels gets two
    // messages. The comment panel matters here although PlaceOffers goes on without it.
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
    // The template comes first, then the object described in place, then a plain empty object.
    if (!templateKey.empty())
        o = &world.content().Instantiate(templateKey, &parent);
    else if (object)
        o = &world.content().Instantiate(*object, &parent);
    else
        o = &world.CreateObject(name, &parent);
    // FindPanel and FindDeep search by object name, so an object made from a template has to take
    // the name given in the data.
    o->SetName(name);
    return *o;
}

// Every component of the pages' own templates, panel objects and scene objects is read as the
// game will read it (labels check their templates against their keys, buttons their actions),
// each object on its own so that one problem does not hide the next.
void ValidateObject(World& world, const Content& content, const ObjectTemplate& t, int depth,
                    std::vector<std::string>& errors) {
    if (depth > 32) return;  // the content's own check reports templates that embed in a loop
    // What a template embeds is checked before its own parts, one level deeper, so that the depth
    // limit also ends embedding in a loop.
    if (!t.embed.empty() && content.Has(t.embed))
        ValidateObject(world, content, content.Get(t.embed), depth + 1, errors);
    for (const auto& part : t.components) {
        if (!world.componentTypes().Has(part.type)) {
            errors.push_back(part.where() + ": unknown component type");
            continue;
        }
        // The component is created just to have its values read and is attached to no object here.
        // A template can be reached by several ways, for instance by its key and through an embed,
        // so a line already in the list is not added again.
        for (std::string& line : ConfigureFromPart(*world.componentTypes().Create(part.type), part))
            if (std::find(errors.begin(), errors.end(), line) == errors.end())
                errors.push_back(std::move(line));
    }
    for (const ObjectTemplate& child : t.children)
        ValidateObject(world, content, child, depth + 1, errors);
}

void ValidateObjects(World& world, const Content& content, const UiLayout& layout,
                     std::vector<std::string>& errors) {
    // Panels that merely name a template are not followed from here: templates of this file are
    // covered by their keys, and a key that the content doesn't hold is passed over.
    for (const std::string& key : layout.templateKeys)
        if (content.Has(key)) ValidateObject(world, content, content.Get(key), 0, errors);
    for (const PanelDef& p : layout.panels)
        if (p.object) ValidateObject(world, content, *p.object, 0, errors);
    for (const auto& [name, t] : layout.scenes)
        ValidateObject(world, content, t, 0, errors);
}

SceneObject* FindDeep(SceneObject& root, const std::string& name) {
    // Each child is tested and then searched to the bottom before its next sibling, so a deep
    // match under the first child wins over the second child itself. The root is not tested, so a
    // panel can't match its own name.
    for (SceneObject* c : root.children()) {
        if (c->name() == name) return c;
        if (SceneObject* found = FindDeep(*c, name)) return found;
    }
    return nullptr;
}

void SetChildText(SceneObject& o, const char* child, const std::string& text) {
    // A child or text that is absent is passed over, so a template may leave out the parts it
    // doesn't show.
    if (SceneObject* c = o.Find(child))
        if (auto* t = c->GetComponent<TextRenderer>()) t->SetText(text);
}

// An offer stands in the object of its name on its panel when the panel has one, else in the
// panel's list "Offers" (one row under the other), else on the panel itself.
void PlaceOffers(World& world, UIAssistant& ui) {
    constexpr float kRow = 70;
    // Rows already used in each panel's "Offers" list, by panel name, so each list starts from the
    // top.
    std::map<std::string, int> rows;
    const StoreCatalogue& catalogue = WorldStoreCatalogue(world);
    for (const StoreOffer& offer : catalogue.offers) {
        CPanel* panel = ui.FindPanel(offer.panel);
        // Loading doesn't compare the store with the panels, so an unknown panel stops the
        // building of the scene here.
        if (!panel)
            throw DataError(std::string("store.json: offer '") + offer.name +
                            "': no panel named '" + offer.panel + "' in " + kUiFile);
        SceneObject* parent = FindDeep(panel->gameObject(), offer.name);
        float y = 0;
        if (!parent) {
            parent = FindDeep(panel->gameObject(), "Offers");
            // The first offer in the list stands at 0, the second at -70, the third at -140.
            // Offers with an object of their own don't use up a row.
            if (parent) y = -kRow * static_cast<float>(rows[offer.panel]++);
        }
        if (!parent) parent = &panel->gameObject();
        // The offer's own template is preferred, then the common row if the content has it;
        // otherwise the key stays empty and a plain object is made.
        std::string key = offer.templateKey;
        if (key.empty() && world.content().Has(kOfferRow)) key = kOfferRow;
        SceneObject& o = MakeObject(world, offer.name, key, std::nullopt, *parent);
        o.SetLocalPosition({0, y, 0});
        // A plain object has no children, so the two that are looked up below are made here.
        // Without them the purchaser would get neither a price text nor a button.
        if (key.empty()) {
            world.CreateObject("Price", &o).AddComponent<TextRenderer>();
            world.CreateObject("Button", &o);
        }
        // The id stands in as the name for a good that isn't in the catalogue's items.
        std::string name = offer.goodId;
        for (const ItemInfo& item : catalogue.items)
            if (item.id == offer.goodId) name = item.name;
        // A video offer gives goods or seeds: a goodCount of 3 shows "×3 " and the name, while a
        // goodCount of 0 with 50 seeds shows "+50 种子".
        if (offer.rewardedVideo) {
            SetChildText(o, "Name", "看视频");
            SetChildText(o, "Count",
                         offer.goodCount > 0 ? "×" + std::to_string(offer.goodCount) + " " + name
                                             : "+" + std::to_string(offer.seedsCount) + " 种子");
            if (SceneObject* icon = o.Find("SeedIcon")) icon->SetActive(false);
            SetChildText(o, "Button/Label", "观看");
        } else {
            SetChildText(o, "Name", name);
            SetChildText(o, "Count", "×" + std::to_string(offer.goodCount));
        }
        // A template may bring its own purchaser. It is reused, so its other settings stay and the
        // values from the catalogue are written over it.
        auto* p = o.GetComponent<KeloStorePurchaser>();
        if (!p) p = &o.AddComponent<KeloStorePurchaser>();
        p->seedsCount = offer.seedsCount;
        p->goodId = offer.goodId;
        p->goodCount = offer.goodCount;
        p->rewardedVideo = offer.rewardedVideo;
        // The price text is linked even for a video offer, whose price object is then hidden.
        if (SceneObject* price = o.Find("Price")) {
            p->price = price->GetComponent<TextRenderer>();
            if (offer.rewardedVideo) price->SetActive(false);
        }
        p->purchaseButton = o.Find("Button");
        // By now the panels have been switched to their starting state, mostly hidden, so the
        // search for the text has to include inactive objects.
        if (CPanel* comment = ui.FindPanel(offer.commentPanel)) {
            p->panelComment = &comment->gameObject();
            p->commentWanning = comment->gameObject().GetComponentInChildren<TextRenderer>(true);
        }
    }
}

}  // namespace

// The names given here are what templates use as component types. This has to run before templates
// are checked or instantiated; a name that isn't registered is reported as an unknown component
// type.
void RegisterUiTypes(World& world) {
    RegisterUiControls(world);
    auto& types = world.componentTypes();
    types.Register<UIAssistant>("UIAssistant");
    types.Register<CPanel>("CPanel");
    types.Register<ItemCounter>("ItemCounter");
    types.Register<NoLivesPopup>("NoLivesPopup");
    types.Register<DinaLabel>("DinaLabel");
    types.Register<ItemMask>("ItemMask");
    types.Register<ModeMask>("ModeMask");
    types.Register<LimitationMask>("LimitationMask");
    types.Register<ScreenOrientationMask>("ScreenOrientationMask");
    types.Register<TargetDescriptionDisplay>("TargetDescriptionDisplay");
    types.Register<ScoreBar>("ScoreBar");
    types.Register<LimitWarning>("LimitWarning");
    types.Register<GoalBanner>("GoalBanner");
    types.Register<CascadeCallout>("CascadeCallout");
    types.Register<ScoreCountUp>("ScoreCountUp");
    types.Register<ScoreBarNotch>("ScoreBarNotch");
    types.Register<ScoreBarStar>("ScoreBarStar");
    types.Register<ScoreCounter>("ScoreCounter");
    types.Register<ScoreStar>("ScoreStar");
    types.Register<ScoreStarFromMemory>("ScoreStarFromMemory");
    types.Register<ScoreBubble>("ScoreBubble");
    types.Register<ColorTargetBar>("ColorTargetBar");
    types.Register<ServiceAssistant>("ServiceAssistant");
    types.Register<AndroidBackButton>("AndroidBackButton");
    types.Register<Loading>("Loading");
    types.Register<StartGame>("StartGame");
    RegisterUiActions(world);
    RegisterPresentationTypes(world);
    RegisterMapTypes(world);
}

void LoadUiData(World& world, const std::string& dataDir) {
    LoadPresentationData(world, dataDir);
    LoadMapData(world, dataDir);
    const std::string path = dataDir + "/" + kUiFile;
    std::error_code ec;
    // A data folder without pages (a test's) builds a scene without panels.
    if (!fs::exists(path, ec)) return;
    std::vector<std::string> warnings;
    // Shared ownership lets the templates read from the document hold on to it for the places of
    // their values after this function returns.
    auto doc = std::make_shared<JsonDoc>(JsonDoc::ReadFile(path));
    UiLayout layout = ParseLayout(doc, nullptr, warnings);
    // Throwing here, before the templates are loaded and the layout is stored, leaves the world's
    // previous layout in place.
    doc->ThrowIfProblems();
    if (doc->root().contains("templates")) {
        std::vector<std::string> problems;
        world.content().LoadTemplates(doc, doc->root()["templates"], problems);
        ThrowProblems(problems);
    }
    // The last step, reached only when neither the layout nor the templates had problems.
    WorldLayout(world) = std::move(layout);
}

// Hands parsed data to another world without reading the files again. It copies the sounds, the
// map data and the layout; the templates in the world's content are not among them.
void ShareUiData(World& loaded, World& world) {
    SoundBank::Of(world) = SoundBank::Of(loaded);
    MapData::Of(world) = MapData::Of(loaded);
    WorldLayout(world) = WorldLayout(loaded);
}

void CheckUiData(World& world, const std::string& dataDir, DataReport& report) {
    CheckPresentationData(world, dataDir, report);
    CheckMapData(world, dataDir, report);
    const std::string path = dataDir + "/" + kUiFile;
    // Templates are looked up in the data folder's own content file.
    Content content(world);
    const std::string contentPath = dataDir + "/content.json";
    std::error_code ec;
    // Stays false when the content file is absent or fails to load. ParseLayout then gets no
    // content and doesn't report every template named by a panel as missing.
    bool haveContent = false;
    if (fs::exists(contentPath, ec)) {
        try {
            content.LoadFile(contentPath);
            haveContent = true;
        } catch (const DataError&) {
            // Reported by the content's own check.
        }
    }
    std::optional<JsonDoc> read = ReadJsonDocOrReport(path, report.errors);
    if (!read) return;
    auto doc = std::make_shared<JsonDoc>(std::move(*read));
    const nlohmann::json& file = doc->root();
    // The file's shape has not been checked yet, so each level is tested before it is used.
    // Loading these templates first lets ParseLayout find those that panels take from this same
    // file.
    if (file.is_object() && file.contains("templates") && file["templates"].is_object()) {
        std::vector<std::string> problems;
        content.LoadTemplates(doc, file["templates"], problems);
        for (std::string& line : problems)
            doc->AddProblemLine(std::move(line));
    }
    UiLayout layout = ParseLayout(doc, haveContent ? &content : nullptr, report.warnings);
    // The problems are taken before the objects are validated, because ValidateObject writes
    // straight to this list and compares its lines with those already there.
    doc->TakeProblems(report.errors);
    ValidateObjects(world, content, layout, report.errors);
    const std::string storePath = dataDir + "/store.json";
    if (fs::exists(storePath, ec)) {
        // One list takes both the errors and the warnings and is then dropped. Offers that were
        // read are still compared with the panels.
        std::vector<std::string> ignored;  // the store's own check reports them
        StoreCatalogue store = ReadStoreCatalogue(storePath, ignored, ignored);
        CheckOffers(layout, store, report.errors);
    }
}

void AddUiToGameScene(World& world, SceneObject& root) {
    AddPresentationToGameScene(world, root);
    InstallPointerOverUI(world);
    const UiLayout& layout = WorldLayout(world);
    SceneObject& uiObject = world.CreateObject("UI", &root);
    auto& uiCanvas = uiObject.AddComponent<ScreenSpace>();
    uiCanvas.SetReferenceHeight(layout.referenceHeight);
    uiCanvas.SetReferenceWidth(layout.referenceWidth);
    UIAssistant& ui = uiObject.AddComponent<UIAssistant>();
    SceneObject& center = world.CreateObject("Center", &uiObject);
    center.AddComponent<Anchor>();
    for (const PanelDef& def : layout.panels) {
        SceneObject& o = MakeObject(world, def.name, def.templateKey, def.object, center);
        // A template may carry its own CPanel with clip names set; a second one is not added.
        auto* panel = o.GetComponent<CPanel>();
        if (!panel) panel = &o.AddComponent<CPanel>();
        // Only names given in the file replace those of the template.
        if (def.show) panel->show = *def.show;
        if (def.hide) panel->hide = *def.hide;
        // Runs after the names are settled. A shared clip is added to the panel's Animation, which
        // is created if needed, unless it already has a clip of that name: the template's own clip
        // wins. Names outside the shared list are left to the template.
        for (const std::string* clip : {&panel->show, &panel->hide}) {
            auto shared = layout.clips.find(*clip);
            if (clip->empty() || shared == layout.clips.end()) continue;
            auto* anim = o.GetComponent<Animation>();
            if (!anim) anim = &o.AddComponent<Animation>();
            if (!anim->Has(*clip)) anim->AddClip(shared->second);
        }
        // Set after the components are in place, so the panel is complete before it is switched on
        // or off.
        o.SetActive(def.active);
    }
    // FindPanel searches this list, so it must be filled before the pages and offers below are
    // resolved. Start collects again when the scene runs.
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
        // The order of the file is kept, which decides which default page comes first.
        ui.pages.push_back(std::move(page));
    }
    // The offers have to be in place before the sorting pass below, so that their renderers move
    // with the panel: with an order of 100, a label at 3 ends at 103.
    PlaceOffers(world, ui);
    // Panels stack by their order: a popup's elements, its buttons' own looks included, draw and
    // take presses above the page under it.
    for (const PanelDef& def : layout.panels)
        if (def.order != 0)
            if (CPanel* panel = ui.FindPanel(def.name))
                for (Renderer* r : panel->gameObject().GetComponentsInChildren<Renderer>(true))
                    r->SetSortingOrder(r->sortingOrder() + def.order);
    // These two hang under the scene's root and not under the canvas, so CollectPanels on the UI
    // object doesn't reach them.
    world.CreateObject("ServiceAssistant", &root).AddComponent<ServiceAssistant>();
    world.CreateObject("DebugPanel", &root).AddComponent<DebugPanel>();
    AddMapToGameScene(world, root);
}

// Lets a caller ask first, since BuildUiScene throws for a name that is not in the layout.
bool HasUiScene(World& world, const std::string& name) {
    return WorldLayout(world).scenes.count(name) != 0;
}

SceneObject& BuildUiScene(World& world, const std::string& name) {
    WorldScope scope(world);
    InstallPointerOverUI(world);
    const UiLayout& layout = WorldLayout(world);
    auto it = layout.scenes.find(name);
    if (it == layout.scenes.end())
        throw DataError(std::string(kUiFile) + ": no scene '" + name + "'");
    // Created without a parent, so the canvas is the root of the small scene. It uses the same
    // reference sizes as the game scene's canvas.
    SceneObject& canvas = world.CreateObject(name);
    auto& space = canvas.AddComponent<ScreenSpace>();
    space.SetReferenceHeight(layout.referenceHeight);
    space.SetReferenceWidth(layout.referenceWidth);
    SceneObject& center = world.CreateObject("Center", &canvas);
    center.AddComponent<Anchor>();
    world.content().Instantiate(it->second, &center);
    // Also made without a parent, so it stands beside the returned canvas and not inside it.
    world.CreateObject("DebugPanel").AddComponent<DebugPanel>();
    return canvas;
}

}  // namespace cf
