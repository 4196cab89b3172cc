/*
 * Shows the look that matches a layered object's level by switching its numbered children, and
 * reads the layer settings that its template may give.
 */
#include "chips/level_looks.h"

#include <charconv>
#include <string_view>

#include "platform/props.h"
#include "platform/scene_object.h"

namespace cf {

void ShowLevelLooks(SceneObject& o, int level) {
    constexpr std::string_view kPrefix = "Level";
    for (SceneObject* child : o.children()) {
        const std::string_view name = child->name();
        if (name.substr(0, kPrefix.size()) != kPrefix) continue;
        int k = 0;
        const char* end = name.data() + name.size();
        const auto [ptr, ec] = std::from_chars(name.data() + kPrefix.size(), end, k);
        // The rest of the name must be a number and nothing else: "Level2" gives 2, while "Level"
        // and "Level2b" are skipped and keep the active state they had.
        if (ec != std::errc() || ptr != end) continue;
        child->SetActive(k == level);
    }
}

LayersSettings ReadLayers(const Props& p, const char* spritesAre) {
    p.CheckKnown({"level", "sprites", "crush_effect"});
    LayersSettings s;
    s.level = p.Int("level", s.level);
    s.crush_effect = p.String("crush_effect", s.crush_effect);
    if (p.Has("sprites")) s.sprites = p.Colours("sprites", spritesAre);
    return s;
}

}  // namespace cf
