/*
 * Keeps the object tree, its transforms and its activation in step. A change of flag or parent
 * first refreshes the cached activeInHierarchy of the subtree and then runs the components' enable
 * or disable callbacks, so that these see settled answers. Transforms are stored local to the
 * parent, and world values are worked out by walking up the chain at each call. An object that is
 * torn down may still sit in the tree, but Find skips it and it can be neither activated nor
 * moved.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/world.h"

namespace cf {

SceneObject::SceneObject(World& world, std::string name, unsigned long long creationIndex)
    : world_(&world),
      name_(std::move(name)),
      creationIndex_(creationIndex),
      casts_(&world.casts_) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    if (torn_) {
        // Already out of the name index, which must never point at it again.
        name_ = std::move(name);
        return;
    }
    // The index files objects by name, so the object has to leave it under the old name before it
    // enters under the new one.
    world_->UnindexName(this);
    name_ = std::move(name);
    world_->IndexName(this);
}

// A subtree whose answer did not change keeps its own. (A destroyed object's children went
// before it, so the parent's answer stands for the whole chain above.)
void SceneObject::RefreshActive() {
    const bool now = !torn_ && active_ && (!parent_ || parent_->inHierarchy_);
    if (now == inHierarchy_) return;
    inHierarchy_ = now;
    for (auto& c : children_)
        c->RefreshActive();
}

void SceneObject::SetActive(bool active) {
    if (active_ == active || torn_) return;
    bool was = activeInHierarchy();
    active_ = active;
    // The whole subtree answers anew before any callback runs.
    RefreshActive();
    bool now = activeInHierarchy();
    // Switching the flag under an inactive parent changes no answer, so no callback runs now; they
    // run when the parent becomes active and its walk reaches this object.
    if (was != now) PropagateActivation(now);
}

// Walks by index, which stays usable when a callback adds a component or child and the vector
// reallocates; those appended meanwhile are visited too.
void SceneObject::PropagateActivation(bool becameActive) {
    // The object whose flag changed, and below it only the part whose own flags are on.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (becameActive) {
            c->RunAwakeAndEnable();
        } else {
            c->RunDisable();
            c->StopAllRoutines();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->PropagateActivation(becameActive);
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void SceneObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    // Only this object changes its place among the rest: moving B in A B C D gives A C D B.
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

// Takes one name per round: "a/b" steps to the child a, then looks for b in it. Among children of
// the same name the first one not torn down is taken, and there is no going back to try the next
// if the rest of the path fails there.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part && !c->torn_) {
                next = c.get();
                break;
            }
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Still at this object only when the path was empty, which counts as not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

bool SceneObject::Dying() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->torn_ || o->tearing_) return true;
    return false;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // Moving an object under itself or a descendant would close a loop, and the walks up the
    // parent chain would not end. Naming the current parent again does nothing, not even to the
    // sibling order.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // A destroyed parent's memory goes at the end of the frame, and would take the child along
    // while the world still lists its components; and a tree coming down keeps its shape, as
    // its teardown walks it.
    if (Dying() || (parent && parent->Dying())) {
        world_->log().Error("Scene", "cannot move " + name_ + " while it or its new parent is " +
                                         "being destroyed");
        return;
    }
    // Read before the move, as all of these go through the old parent.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool was = activeInHierarchy();

    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // Holds ownership between the two lists; erase then removes only the emptied slot, not the
    // object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : world_->roots_).push_back(std::move(self));

    // The new local values are the world ones with the parent's taken out: 90 degrees under a
    // parent at 30 become 60, a scale of 2 under one of 4 becomes 0.5. Where the parent's scale is
    // 0 the world scale is stored undivided.
    if (worldPositionStays) {
        SetPosition(wp);
        float pr = parent ? parent->rotation() : 0;
        localRotation_ = wr - pr;
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    RefreshActive();
    bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

// Scales, then rotates, then shifts, and hands the result to the parent. With scale 2, rotation
// 180 and position (5, 0), the point (1, 0) becomes (2, 0), (-2, 0) and (3, 0). Depth is scaled
// and shifted but not rotated.
Vec3 SceneObject::TransformPoint(Vec3 p) const {
    Vec2 r = cf::Rotate(Vec2{p.x * localScale_.x, p.y * localScale_.y}, localRotation_);
    Vec3 local{localPosition_.x + r.x, localPosition_.y + r.y,
               localPosition_.z + p.z * localScale_.z};
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, the outermost ancestor first: shift, rotation, scale. An axis
// with scale 0 has no inverse, so its coordinate is left undivided instead of becoming infinite.
Vec3 SceneObject::InverseTransformPoint(Vec3 w) const {
    Vec3 q = parent_ ? parent_->InverseTransformPoint(w) : w;
    Vec2 r = cf::Rotate(Vec2{q.x - localPosition_.x, q.y - localPosition_.y}, -localRotation_);
    auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
    return {safe(r.x, localScale_.x), safe(r.y, localScale_.y),
            safe(q.z - localPosition_.z, localScale_.z)};
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Goes through SetLocalPosition so that components that asked to be woken by a move are.
void SceneObject::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void SceneObject::WakeMoved() {
    for (auto& c : components_)
        if (c->wakeOnMove_) c->Wake();
}

// A plain sum that is not wrapped: 350 under a parent at 20 reads 370.
float SceneObject::rotation() const {
    float r = 0;
    for (const SceneObject* o = this; o; o = o->parent_)
        r += o->localRotation_;
    return r;
}

void SceneObject::SetRotation(float degrees) {
    localRotation_ = degrees - (parent_ ? parent_->rotation() : 0);
}

// Multiplies the scales axis by axis and ignores rotations, so it is inexact below a rotated
// parent with uneven scale.
Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        s = Vec3::Scale(s, o->localScale_);
    return s;
}

Vec3 SceneObject::up() const {
    return Vec3(cf::Rotate(Vec2{0, 1}, rotation()));
}
Vec3 SceneObject::right() const {
    return Vec3(cf::Rotate(Vec2{1, 0}, rotation()));
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> c, bool awake) {
    Component& ref = *c;
    Attach(std::move(c), awake);
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> c, bool awake) {
    Component* raw = c.get();
    raw->object_ = this;
    // Stays set from here on; it spares SetLocalPosition the walk over the components when none of
    // them asked.
    if (raw->wakeOnMove_) wakeOnMove_ = true;
    components_.push_back(std::move(c));
    if (torn_) {
        // Added to a dying object (from OnDestroy): it goes with it and never takes part.
        raw->destroyed_ = true;
        return;
    }
    // Registered before it wakes, so Awake and OnEnable run on a component the world already
    // knows.
    world_->RegisterComponent(raw);
    // While the world ends nothing new wakes, so an OnDestroy that spawns cannot run forever.
    if (awake && activeInHierarchy() && !world_->tearingDown_) raw->RunAwakeAndEnable();
}

bool SceneObject::SendMessage(std::string_view name, const std::any& arg, bool requireReceiver) {
    bool handled = false;
    // A handler may destroy this object; the Ref then reads as empty and the loop ends before it
    // touches the components again.
    Ref<SceneObject> self(this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (c->OnMessage(name, arg)) handled = true;
        if (!self) break;
    }
    if (!handled && requireReceiver)
        world_->log().Error("Message",
                            "SendMessage " + std::string(name) + " has no receiver on " + name_);
    return handled;
}

}  // namespace cf
