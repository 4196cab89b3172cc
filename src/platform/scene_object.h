#pragma once
// A scene object: a name, a tag, an active flag, a place in the tree and a 2D transform
// (position with depth, rotation about the view axis in degrees, scale), and the components
// that give it behaviour. The tree owns its objects; everyone else holds Refs.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/component_casts.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class World;
class SceneObject;

// The objects of one name in the world's name index, in creation order.
struct ObjectNameList {
    SceneObject* first = nullptr;
    SceneObject* last = nullptr;
};

class SceneObject final : public Object {
  public:
    ~SceneObject() override;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    std::string tag;

    // Creation order across the world; lookups that return several objects keep it.
    unsigned long long creationIndex() const { return creationIndex_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return inHierarchy_; }
    void SetActive(bool active);
    // Marked for destruction at the end of the frame (or already being destroyed).
    bool destroyPending() const { return destroyPending_; }

    // Tree.
    SceneObject* parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: a root). With `worldPositionStays` the world
    // position, rotation and scale are kept, otherwise the local ones.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    std::vector<SceneObject*> children() const;
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t i) const { return children_[i].get(); }
    size_t siblingIndex() const;
    // Moves the object behind its siblings, where SetParent puts an object it moves.
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject* ancestor) const;

    // Transform, local to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        if (wakeOnMove_) WakeMoved();
    }
    float localRotation() const { return localRotation_; }  // degrees about the view axis
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    // Transform in the world.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotation() const;
    void SetRotation(float degrees);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 up() const;     // the object's y axis in the world
    Vec3 right() const;  // the object's x axis in the world
    void Rotate(float degrees) { localRotation_ += degrees; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // Attaches a component made elsewhere (by a content template); runs its Awake and OnEnable
    // when the object is active.
    Component& AddComponent(std::unique_ptr<Component> c, bool awake = true);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = casts_->Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // `f(T*)` for each of them, without gathering them first.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = casts_->Cast<T>(c.get())) f(t);
    }
    // This object's and its descendants' components of type T, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t i) const { return components_[i].get(); }

    // Delivers a named message to every component of this object; returns whether one handled
    // it. With `requireReceiver`, an unhandled message is logged as an error.
    bool SendMessage(std::string_view name, const std::any& arg = {}, bool requireReceiver = false);

  private:
    void WakeMoved();
    friend class World;
    friend class Component;
    friend class Content;

    SceneObject(World& world, std::string name, unsigned long long creationIndex);
    void Attach(std::unique_ptr<Component> c, bool awake = true);
    void PropagateActivation(bool becameActive);
    // This object or an ancestor is being or has been destroyed.
    bool Dying() const;
    // After its own flag, its parent or its life changed: activeInHierarchy worked out again
    // here and, where it changed, below.
    void RefreshActive();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = casts_->Cast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            ch->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    unsigned long long creationIndex_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool torn_ = false;     // OnDestroy has run
    bool tearing_ = false;  // its teardown has begun
    bool freeing_ = false;  // being unlinked from the tree (World::FreeObjects)
    bool listed_ = false;   // its children list is being swept (World::FreeObjects)
    SceneObject* parent_ = nullptr;
    // Its place in the world's name index.
    ObjectNameList* nameList_ = nullptr;
    SceneObject* namePrev_ = nullptr;
    SceneObject* nameNext_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    bool wakeOnMove_ = false;  // some component asked to be woken when it moves
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    // Not destroyed, and its flag and every ancestor's on: kept up to date by each change, as
    // every component that updates asks every frame.
    bool inHierarchy_ = true;
    ComponentCasts* casts_;  // the world's
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

// Here rather than in the component's file: every frame asks it of every component that updates.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

}  // namespace cf
