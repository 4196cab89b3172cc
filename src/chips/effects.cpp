/*
 * Gives one-shot effects their lifetime, counts it down in game time and removes the object when
 * it runs out.
 */
#include "chips/effects.h"

#include "board/content_assistant.h"
#include "board/slot.h"
#include "platform/content.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

void Effect::Configure(const Props& p) {
    p.CheckKnown({"lifetime"});
    Settings s;
    // A template without a lifetime keeps the default of one second.
    s.lifetime = p.Float("lifetime", s.lifetime);
    settings_.Set(s);
}

void Effect::ConfigureLike(const Component& configured) {
    settings_.ShareFrom(static_cast<const Effect&>(configured).settings_);
}

void Effect::Update() {
    age_ += Time::deltaTime();
    if (age_ >= settings().lifetime) world().Destroy(&gameObject());
}

void SpawnEffect(const std::string& name, Vec3 position) {
    if (name.empty()) return;
    SceneObject& o = ContentAssistant::GetItemOf(name, position);
    // A folder already being destroyed is passed over, leaving the effect without this parent.
    if (SceneObject* folder = Slot::folder().get(); folder && !folder->destroyPending())
        o.SetParent(folder, true);
}

}  // namespace cf
