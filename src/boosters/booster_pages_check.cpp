#include "boosters/booster_pages_check.h"

#include <map>
#include <set>

#include "progress/item_ids.h"

namespace cf {

namespace {

using nlohmann::json;

struct PageButton {
    std::string where, item, page;
};

// Walks an object description, its children and the page templates they embed.
template <class Visit>
void Walk(const json& o, const json& templates, const std::string& where, int depth,
          const Visit& visit) {
    if (!o.is_object() || depth > 32) return;
    visit(o, where);
    if (o.contains("template") && o["template"].is_string()) {
        const std::string key = o["template"].get<std::string>();
        if (templates.is_object() && templates.contains(key))
            Walk(templates[key], templates, where, depth + 1, visit);
    }
    if (o.contains("children") && o["children"].is_array())
        for (const json& child : o["children"]) {
            std::string name =
                child.is_object() && child.contains("name") && child["name"].is_string()
                    ? child["name"].get<std::string>()
                    : std::string("?");
            Walk(child, templates, where + "/" + name, depth + 1, visit);
        }
}

template <class Each>
void Components(const json& o, const Each& each) {
    if (!o.contains("components") || !o["components"].is_array()) return;
    for (const json& c : o["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string()) each(c);
}

std::string Text(const json& o, const char* key) {
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

}  // namespace

const char* BoosterActionFor(const std::string& itemId) {
    if (itemId == item::kSpoon) return "BoosterCut";
    if (itemId == item::kFinger) return "BoosterFinger";
    if (itemId == item::kHand) return "BoosterSwitch";
    return nullptr;
}

void CheckBoosterPages(const json& ui, const std::string& file, std::vector<std::string>& errors) {
    if (!ui.is_object() || !ui.contains("panels") || !ui["panels"].is_array()) return;
    const json templates = ui.contains("templates") ? ui["templates"] : json::object();

    std::map<std::string, std::set<std::string>> typesOfPanel;
    std::vector<PageButton> buttons;
    for (const json& panel : ui["panels"]) {
        if (!panel.is_object()) continue;
        const std::string name = Text(panel, "name");
        std::set<std::string>& types = typesOfPanel[name];
        const json object = panel.contains("object")     ? panel["object"]
                            : panel.contains("template") ? json{{"template", panel["template"]}}
                                                         : json::object();
        Walk(object, templates, file + ": panel '" + name + "'", 0,
             [&](const json& o, const std::string& where) {
                 Components(o, [&](const json& c) {
                     const std::string type = c["type"].get<std::string>();
                     types.insert(type);
                     if (type == "BoosterButton" && Text(c, "buttonType") == "Page")
                         buttons.push_back({where, Text(c, "boosterItemId"), Text(c, "value")});
                 });
             });
    }

    std::map<std::string, std::vector<std::string>> panelsOfPage;
    if (ui.contains("pages") && ui["pages"].is_array())
        for (const json& page : ui["pages"]) {
            if (!page.is_object() || !page.contains("panels") || !page["panels"].is_array())
                continue;
            auto& panels = panelsOfPage[Text(page, "name")];
            for (const json& p : page["panels"])
                if (p.is_string()) panels.push_back(p.get<std::string>());
        }

    for (const PageButton& b : buttons) {
        const std::string where = b.where + ": BoosterButton '" + b.item + "'";
        const char* action = BoosterActionFor(b.item);
        if (!action) {
            errors.push_back(where + ": no booster action uses the item '" + b.item +
                             "' on a page (spoon, finger and hand do)");
            continue;
        }
        auto page = panelsOfPage.find(b.page);
        if (page == panelsOfPage.end()) {
            errors.push_back(where + ": opens the page '" + b.page + "', which is missing");
            continue;
        }
        bool found = false;
        for (const std::string& panel : page->second)
            if (typesOfPanel[panel].count(action)) found = true;
        if (!found) errors.push_back(where + ": the page '" + b.page + "' holds no " + action);
    }
}

}  // namespace cf
