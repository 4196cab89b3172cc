#pragma once
// The game scene at a chosen screen size with one page laid out on it, and the pixel rects of
// what that page shows: for the tests that hold the pages' layout and the board's fit to them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/draw_list.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "progress/profile_assistant.h"
#include "ui/cpanel.h"
#include "ui/ui_assistant.h"

namespace cf::test {

struct ScreenSize {
    int width, height;
};
inline std::string SizeName(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}
inline void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << SizeName(s);
}

// One drawn item of a page, in screen pixels.
struct LaidOutItem {
    const DrawItem* item = nullptr;
    const SceneObject* object = nullptr;
    Rect rect;
};

inline bool Overlap(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.xMin + slack < b.xMax && b.xMin + slack < a.xMax && a.yMin + slack < b.yMax &&
           b.yMin + slack < a.yMax;
}
inline bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.xMin + slack >= outer.xMin && inner.xMax - slack <= outer.xMax &&
           inner.yMin + slack >= outer.yMin && inner.yMax - slack <= outer.yMax;
}
inline std::string Describe(const Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "[%.0f..%.0f x %.0f..%.0f]", r.xMin, r.xMax, r.yMin, r.yMax);
    return b;
}

inline bool Under(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The path of an object below `root`, for messages.
inline std::string PathBelow(const SceneObject& o, const SceneObject& root) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p && p != &root; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

class GameScene {
  public:
    explicit GameScene(ScreenSize size, uint64_t seed = 7)
        : world_(MakeGameWorld(CHIPFALL_SOURCE_DATA_DIR, seed)), scope_(*world_) {
        world_->SetPrefs(std::make_unique<MemoryPrefStore>());
        world_->screen().width = size.width;
        world_->screen().height = size.height;
        BuildGameScene(*world_);
        ProfileAssistant::links().startFirstLevel = nullptr;
        world_->RunUntil([] { return ProfileAssistant::Profile() != nullptr; }, 5);
        world_->RunFrames(10);
    }
    World& world() { return *world_; }

    // Shows a page with `level` as the level in play, once its panels have come to rest.
    void Show(const std::string& page, int level) {
        LevelProfile::main() = Level::Get(level);
        UIAssistant::main()->ShowPage(page, true);
        world_->RunFrames(5);
        world_->RunUntil([] { return CPanel::uiAnimation() == 0; }, 10);
        world_->RunFrames(5);
    }

    // What the panel draws now: sprites by their size, texts by their line height around their
    // anchor (their width is measured where a font is at hand).
    std::vector<LaidOutItem> Items(const std::string& panel) {
        list_ = BuildScreenDrawList(*world_);
        std::vector<LaidOutItem> out;
        const CPanel* p = UIAssistant::main()->FindPanel(panel);
        if (!p) return out;
        for (const DrawItem& it : list_.items) {
            if (!it.source || !Under(&it.source->gameObject(), p->gameObject())) continue;
            const Vec2 half{std::fabs(it.size.x * it.scale.x) / 2,
                            std::fabs(it.size.y * it.scale.y) / 2};
            LaidOutItem l{&it, &it.source->gameObject(), {}};
            if (it.kind == DrawKind::Text) {
                const float h = it.fontSize * std::fabs(it.scale.y) / 2;
                l.rect = {it.position.x, it.position.y - h, it.position.x, it.position.y + h};
            } else {
                l.rect = {it.position.x - half.x, it.position.y - half.y, it.position.x + half.x,
                          it.position.y + half.y};
            }
            out.push_back(l);
        }
        return out;
    }

  private:
    std::unique_ptr<World> world_;
    WorldScope scope_;
    DrawList list_;
};

}  // namespace cf::test
