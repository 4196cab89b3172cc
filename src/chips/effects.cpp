#include "chips/effects.h"

#include "board/content_assistant.h"
#include "board/slot.h"
#include "platform/content.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

void Effect::Configure(const Props& p) {
    p.CheckKnown({"lifetime"});
    lifetime = p.Float("lifetime", lifetime);
}

void Effect::Update() {
    age_ += Time::deltaTime();
    if (age_ >= lifetime) world().Destroy(&gameObject());
}

void SpawnEffect(const std::string& name, Vec3 position) {
    if (name.empty()) return;
    SceneObject& o = ContentAssistant::GetItemOf(name, position);
    if (SceneObject* folder = Slot::folder().get(); folder && !folder->destroyPending())
        o.SetParent(folder, true);
}

}  // namespace cf
