/*
 * Cross-checks the pages file in three passes: it walks the panels to collect their component
 * types and the Page buttons, gathers the panel names each page lists, then looks for each
 * button's action among its page's panels. The buttons are judged last because the page one opens,
 * or the panel that holds its action, may stand anywhere in the file. Problems are only appended
 * to the caller's list, and a root without a panels array adds none.
 */
#include "boosters/booster_pages_check.h"

#include <map>
#include <optional>
#include <set>

#include "progress/item_ids.h"

namespace cf {

namespace {

struct PageButton {
    std::string place;  // "file:line:column" of the button component
    std::string where, item, page;
};

// A missing key and a value that is not a string both give an empty string, so callers have one
// case to test.
std::string Text(const JsonNode& o, const char* key) {
    const auto v = o.Find(key);
    return v && v->IsString() ? *v->String() : std::string();
}

// Walks an object description, its children and the page templates they embed.
template <class Visit>
void Walk(const JsonNode& o, const std::optional<JsonNode>& templates, const std::string& where,
          int depth, const Visit& visit) {
    // The limit ends the recursion when a template embeds itself: an object at depth 32 is still
    // visited, one at 33 is not.
    if (!o.IsObject() || depth > 32) return;
    visit(o, where);
    // Template content is reported under the path of the object that embeds it.
    if (const std::string key = Text(o, "template"); !key.empty() && templates)
        if (const auto t = templates->Find(key.c_str()))
            Walk(*t, templates, where, depth + 1, visit);
    if (const auto children = o.Find("children"))
        for (const JsonNode& child : children->Elements()) {
            const std::string name = Text(child, "name");
            Walk(child, templates, where + "/" + (name.empty() ? "?" : name), depth + 1, visit);
        }
}

template <class Each>
void Components(const JsonNode& o, const Each& each) {
    if (const auto components = o.Find("components"))
        for (const JsonNode& c : components->Elements())
            if (c.IsObject() && c.Has("type") && c.At("type").IsString()) each(c);
}

}  // namespace

// The names returned are looked up among the "type" strings of components, so they must match
// those exactly.
const char* BoosterActionFor(const std::string& itemId) {
    if (itemId == item::kSpoon) return "BoosterCut";
    if (itemId == item::kFinger) return "BoosterFinger";
    if (itemId == item::kHand) return "BoosterSwitch";
    return nullptr;
}

void CheckBoosterPages(const JsonNode& ui, std::vector<std::string>& errors) {
    const auto panels = ui.Find("panels");
    if (!panels || !panels->IsArray()) return;
    std::optional<JsonNode> templates = ui.Find("templates");
    if (templates && !templates->IsObject()) templates.reset();

    std::map<std::string, std::set<std::string>> typesOfPanel;
    std::vector<PageButton> buttons;
    for (const JsonNode& panel : panels->Elements()) {
        if (!panel.IsObject()) continue;
        const std::string name = Text(panel, "name");
        // Panels of the same name share one set, so their types add up.
        std::set<std::string>& types = typesOfPanel[name];
        const auto visit = [&](const JsonNode& o, const std::string& where) {
            Components(o, [&](const JsonNode& c) {
                const std::string type = Text(c, "type");
                types.insert(type);
                if (type == "BoosterButton" && Text(c, "buttonType") == "Page")
                    buttons.push_back(
                        {c.Where(), where, Text(c, "boosterItemId"), Text(c, "value")});
            });
        };
        const std::string where = "panel '" + name + "'";
        if (const auto object = panel.Find("object")) {
            Walk(*object, templates, where, 0, visit);
        } else if (const std::string key = Text(panel, "template"); !key.empty() && templates) {
            // A panel that is a template alone, as if its object held only that template.
            if (const auto t = templates->Find(key.c_str())) Walk(*t, templates, where, 1, visit);
        }
    }

    std::map<std::string, std::vector<std::string>> panelsOfPage;
    if (const auto pages = ui.Find("pages"))
        for (const JsonNode& page : pages->Elements()) {
            const auto list = page.Find("panels");
            if (!list || !list->IsArray()) continue;
            // Pages of the same name likewise add up their panel lists.
            auto& names = panelsOfPage[Text(page, "name")];
            for (const JsonNode& p : list->Elements())
                if (const auto s = p.String()) names.push_back(*s);
        }

    for (const PageButton& b : buttons) {
        const std::string where = b.place + ": " + b.where + ": BoosterButton '" + b.item + "'";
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
        // One panel with the action is enough: a spoon button whose page lists panels A and B
        // passes when B alone holds BoosterCut. A listed panel that is defined nowhere gets an
        // empty set here and so holds no action.
        for (const std::string& panel : page->second)
            if (typesOfPanel[panel].count(action)) found = true;
        if (!found) errors.push_back(where + ": the page '" + b.page + "' holds no " + action);
    }
}

}  // namespace cf
