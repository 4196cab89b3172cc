#pragma once
// Behaviour lives in components attached to scene objects. The lifecycle, as engines have it:
// Awake when created (or when its object is first activated), OnEnable, Start before its first
// Update, Update every frame while active and enabled, OnDisable, OnDestroy.

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace cf {

class SceneObject;
class World;
class Props;

class Component : public Object {
  public:
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled: the component takes part in the frame.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs `routine` at once up to its first wait; the world resumes it from then on.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Called with the component's properties when it is made from a content template, before
    // Awake. Unknown or badly typed properties are reported through Props.
    virtual void Configure(const Props&) { readsNothing_ = true; }
    // Its type has no Configure of its own: a template has nothing to tell it.
    bool readsNothing() const { return readsNothing_; }
    // A type whose settings cost to read answers true here and takes them in ConfigureLike
    // from `configured`, a component of its own type that Configure has read the same template
    // properties into once; the template is then read once however many instances it makes.
    virtual bool ConfiguresLike() const { return false; }
    virtual void ConfigureLike(const Component& /*configured*/) {}

    // Sleep and wake. A component whose Update has nothing to do sleeps, and the frame leaves it
    // out until it is woken: by itself, by whatever gives it something to do again (a clip
    // started, a chip arriving, a neighbour changing), or by becoming active and enabled again.
    // The awake ones update in creation order, as if none slept: one woken during the frame's
    // updates by a component made before it updates in this frame, one made before the waker
    // from the next. Sleeping stops only Update; routines and messages go on.
    void Wake();
    bool asleep() const { return asleep_; }

    // Named messages between components (see SceneObject::SendMessage). Return true when the
    // message was handled.
    virtual bool OnMessage(std::string_view /*name*/, const std::any& /*arg*/) { return false; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by a type that has no Update of its own: the frame then stops calling it.
    virtual void Update() { noUpdate_ = true; }
    // Nothing to do until woken (see Wake). Safe in Update, and before the component is added.
    void Sleep();
    // From now on, a change of its object's local position wakes it too.
    void WakeWhenMoved();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class World;
    friend class ComponentCasts;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool noUpdate_ = false;  // its type does not override Update
    bool readsNothing_ = false;
    bool asleep_ = false;
    bool wakeOnMove_ = false;
    bool startParked_ = false;      // off the start list while inactive or disabled
    unsigned long long order_ = 0;  // creation order in its world
    size_t registryIndex_ = 0;      // place in the world's creation-order list
    size_t startIndex_ = 0;         // place in the world's list of components to start
    size_t updateIndex_ = 0;        // place in the world's list of components to update
    uint32_t castRow_ = 0;          // its type's row in the world's ComponentCasts, plus one
    std::vector<std::weak_ptr<RoutineRoot>> routines_;

    void RunAwakeAndEnable();
    // Active and enabled from now on: back on the frame's lists.
    void Rejoin();
    void RunDisable();
};

}  // namespace cf

// GetComponent<T> needs the whole SceneObject; every user of a component may call it.
#include "platform/scene_object.h"
