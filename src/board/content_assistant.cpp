/*
 * Makes board objects from content templates and tells each one its key through SetPropsKey. An
 * assistant registers itself in statics kept per world when it awakes and clears that entry when
 * destroyed. GetItemOf goes through the registered assistant if there is one and otherwise makes
 * the object directly, so callers need not know which case holds.
 */
#include "board/content_assistant.h"

#include "platform/content.h"
#include "platform/world.h"

namespace cf {

namespace {
struct ContentStatics {
    Ref<ContentAssistant> main;
};

SceneObject& Make(World& w, const std::string& key) {
    SceneObject& o = w.content().Instantiate(key);
    o.SendMessage("SetPropsKey", key);
    return o;
}
}  // namespace

ContentAssistant* ContentAssistant::main() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<ContentStatics>().main.get() : nullptr;
}

void ContentAssistant::Awake() {
    world().Get<ContentStatics>().main = this;
    stack = &world().CreateObject("Stack", &gameObject());
}

void ContentAssistant::OnDestroy() {
    auto& m = world().Get<ContentStatics>().main;
    // Another assistant may have registered since; its entry must stay.
    if (m == this) m.reset();
}

SceneObject& ContentAssistant::GetItem(const std::string& key) {
    SceneObject& o = Make(world(), key);
    zObj = &o;
    return o;
}

SceneObject& ContentAssistant::GetItem(const std::string& key, Vec3 position) {
    SceneObject& o = GetItem(key);
    o.SetPosition(position);
    return o;
}

SceneObject& ContentAssistant::GetItem(const std::string& key, Vec3 position, float rotation) {
    SceneObject& o = GetItem(key, position);
    o.SetRotation(rotation);
    return o;
}

SceneObject& ContentAssistant::GetItemOf(const std::string& key, Vec3 position) {
    if (ContentAssistant* ca = main()) return ca->GetItem(key, position);
    // On this path nothing is recorded in zObj.
    SceneObject& o = Make(World::Current(), key);
    o.SetPosition(position);
    return o;
}

}  // namespace cf
