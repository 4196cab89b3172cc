/*
 * Draws a debug overlay out of sprites, texts and buttons, and keeps its lists current while it
 * shows. Toggle either hides the content or runs Build, which makes the object tree, and then
 * Refresh, which fills it; Update polls the key and repeats Refresh on a timer. Build leaves
 * references to three texts, and Refresh hangs fresh line objects under two of them and rewrites
 * the third as the caption. The chosen category lives in the panel, not in the tree, so it
 * survives a rebuild.
 */
#include "ui/debug_panel.h"

#include <algorithm>

#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/ui_controls.h"
#include "platform/world.h"

namespace cf {

namespace {
constexpr float kHeight = 960;  // the overlay's reference height
constexpr float kLine = 24;

// Sorting order 2 keeps a text above the button faces, which use 1 on the same layer.
TextRenderer& Text(World& w, SceneObject& parent, const std::string& name, Vec2 at, float size,
                   TextAlign align = TextAlign::Left) {
    SceneObject& o = w.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    auto& t = o.AddComponent<TextRenderer>();
    t.SetFontSize(size);
    t.SetAlign(align);
    t.SetSortingLayer("UI");
    t.SetSortingOrder(2);
    return t;
}

// The label also names the object. Build relies on the child being called "Label" to change a
// caption later.
Button& MakeButton(World& w, SceneObject& parent, const std::string& label, Vec2 at, Vec2 size) {
    SceneObject& o = w.CreateObject(label, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.SetShape(Shape::RoundedSquare);
    s.SetSize(size);
    s.SetColor({0.25f, 0.45f, 0.75f, 1});
    s.SetSortingLayer("UI");
    s.SetSortingOrder(1);
    o.AddComponent<Collider2D>().SetBox(size);
    Text(w, o, "Label", {0, 0}, 20, TextAlign::Center).SetText(label);
    return o.AddComponent<Button>();
}

// Cuts a line to about `width` units at `size`: Latin letters take about half a line height,
// CJK characters a whole one. Never cuts inside a character.
std::string Fit(const std::string& text, float width, float size) {
    float used = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character gives its length, so `i` moves by whole characters.
        const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        used += (len >= 3 ? 1.0f : 0.45f) * size;
        // One `size` is held back for the dots. At width 250 and size 18 the limit is 232: 28
        // Latin letters take 226.8, the 29th reaches 234.9, so 28 stay.
        if (used > width - size) return text.substr(0, i) + "...";
        i += len;
    }
    return text;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void DebugPanel::Awake() {
    // A canvas already on the object keeps its own order and reference height.
    if (!gameObject().GetComponent<ScreenSpace>()) {
        auto& canvas = gameObject().AddComponent<ScreenSpace>();
        canvas.SetSortingOrder(100);
        canvas.SetReferenceHeight(kHeight);
    }
}

bool DebugPanel::shown() const {
    // `content_` is null until the first Build.
    return content_ && content_->activeSelf();
}

void DebugPanel::Toggle() {
    if (shown()) {
        // Hiding only deactivates the tree; the next Build destroys it.
        content_->SetActive(false);
        return;
    }
    Build();
    Refresh();
}

void DebugPanel::Update() {
    // Polled before the visibility test, or the key could not open a hidden panel.
    if (world().input().GetKeyDown(KeyCode::F1)) Toggle();
    if (!shown()) return;
    const float now = Time::unscaledTime();
    if (now - lastRefresh_ >= kRefresh) Refresh();
}

std::vector<std::string> DebugPanel::Categories() const {
    std::vector<std::string> out;
    for (const LogLine& l : world().log().lines())
        if (std::find(out.begin(), out.end(), l.category) == out.end()) out.push_back(l.category);
    return out;
}

// Steps through the categories and then back to all lines: with "ui" and "board" logged, empty,
// "ui", "board", empty. A category no longer found in the log also falls back to empty.
void DebugPanel::NextCategory() {
    std::vector<std::string> all = Categories();
    auto it = std::find(all.begin(), all.end(), category_);
    if (category_.empty())
        category_ = all.empty() ? "" : all.front();
    else if (it == all.end() || ++it == all.end())
        category_.clear();
    else
        category_ = *it;
    Refresh();
}

// The actions can change from one showing to the next (a level registers its own), so the
// overlay is made anew each time it opens.
void DebugPanel::Build() {
    World& w = world();
    if (content_) w.DestroyImmediate(content_.get());
    const Vec2 canvas = Anchor::CanvasSize(gameObject());
    SceneObject& content = w.CreateObject("Content", &gameObject());
    // Puts the origin mid-canvas, so the edges lie at plus and minus half its size. For 540 x 960,
    // `left` is -254, `top` 450 and `maxWidth_` 508.
    content.SetLocalPosition({canvas.x * 0.5f, canvas.y * 0.5f, 0});
    content_ = &content;
    const float left = -canvas.x * 0.5f + 16, top = canvas.y * 0.5f - 30;
    maxWidth_ = canvas.x - 32;

    SceneObject& shade = w.CreateObject("Shade", &content);
    auto& s = shade.AddComponent<SpriteRenderer>();
    s.SetSize(canvas);
    s.SetColor({0.05f, 0.05f, 0.08f, 0.86f});
    s.SetSortingLayer("UI");
    shade.AddComponent<Collider2D>().SetBox(canvas);  // the board below takes no presses

    Text(w, content, "Title", {left, top}, 26).SetText("Debug  (F1)");
    Ref<DebugPanel> self(this);
    Button& close = MakeButton(w, content, "Close", {canvas.x * 0.5f - 70, top}, {110, 40});
    close.AddListener([self] {
        if (self) self->Toggle();
    });

    float y = top - 56;
    const float bw = std::min(260.0f, canvas.x * 0.5f - 24);
    for (const auto& [name, action] : w.debug().actions()) {
        Button& b = MakeButton(w, content, name, {left + bw * 0.5f, y}, {bw, 40});
        // The listener runs long after this loop, so it owns a copy of the name and hands it to
        // Run at the press.
        std::string n = name;
        World* world = &w;
        b.AddListener([world, n] { world->debug().Run(n); });
        y -= 48;
    }
    values_ = &Text(w, content, "Values", {left + bw + 24, top - 48}, 18);
    // The distance from the column's start to the canvas edge: 540 wide gives buttons of 246 and
    // 254 left for values.
    valuesWidth_ = canvas.x - bw - 40;
    // The log starts below the last button or below ten value rows, whichever is lower. With `top`
    // 450 and three buttons, `y` is 250 and the rows end at 162, so `logTop` is 146.
    const float logTop = std::min(y, top - 48 - kLine * 10) - 16;
    Button& cat = MakeButton(w, content, "Category", {left + 90, logTop}, {180, 36});
    cat.AddListener([self] {
        if (self) self->NextCategory();
    });
    categoryLabel_ = cat.gameObject().Find("Label")->GetComponent<TextRenderer>();
    log_ = &Text(w, content, "Log", {left, logTop - 40}, 17);
}

void DebugPanel::Refresh() {
    // Stamped here, so a refresh from Toggle or NextCategory also restarts the interval.
    lastRefresh_ = Time::unscaledTime();
    if (TextRenderer* v = values_.get()) {
        // One text per line: texts are drawn on one line each.
        SceneObject& holder = v->gameObject();
        for (SceneObject* c : holder.children())
            world().DestroyImmediate(c);
        float y = 0;
        for (const auto& [category, labels] : world().debug().values())
            for (const auto& [label, value] : labels) {
                Text(world(), holder, "Line", {0, y}, 18)
                    .SetText(Fit(category + " / " + label + ": " + value, valuesWidth_, 18));
                y -= kLine;
            }
    }
    if (TextRenderer* c = categoryLabel_.get())
        c->SetText(category_.empty() ? "log: all" : "log: " + category_);
    if (TextRenderer* l = log_.get()) {
        SceneObject& holder = l->gameObject();
        for (SceneObject* c : holder.children())
            world().DestroyImmediate(c);
        std::vector<const LogLine*> lines;
        for (const LogLine& line : world().log().lines())
            if (category_.empty() || line.category == category_) lines.push_back(&line);
        // Keeps the newest end of the list: 20 matches start at index 6. The test also stops the
        // unsigned subtraction from wrapping on short lists.
        const size_t first = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
        float y = 0;
        for (size_t i = first; i < lines.size(); ++i) {
            const LogLine& line = *lines[i];
            std::string text =
                std::string(LevelName(line.level)) + " [" + line.category + "] " + line.text;
            Text(world(), holder, "Line", {0, y}, 17).SetText(Fit(text, maxWidth_, 17));
            y -= kLine;
        }
    }
}

}  // namespace cf
