#pragma once
// One World is one running game: its scene, clock, random source, input, preference store,
// log, content templates, debug registry and every piece of state the game treats as static.
// The current world of a thread is reached through World::Current(); two worlds on two threads
// are two independent games, and a fresh world starts from nothing.
//
// A frame (Step) runs, in order: Start of components that have not started yet, Update of every
// active and enabled component in creation order, the frame routines whose wait is over in the
// order they were started, then deferred destruction and a pending scene load.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/component.h"
#include "platform/component_casts.h"
#include "platform/debug_registry.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/wall_clock.h"

namespace cf {

class Content;
class World;

// Component types by the names content templates use.
class ComponentTypes {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <class T>
    void Register(const std::string& name) {
        factories_[name] = [] { return std::make_unique<T>(); };
    }
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    std::unique_ptr<Component> Create(const std::string& name) const;
    // The factory of a type, or null: one look-up for a caller that makes several.
    const Factory* Find(const std::string& name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : &it->second;
    }

  private:
    std::unordered_map<std::string, Factory> factories_;
};

namespace detail {
// The world of this thread (see World::Current); in the header, as most frames ask for it often.
inline thread_local World* currentWorld = nullptr;
[[noreturn]] void NoCurrentWorld();
size_t NextStaticSlot();
template <class T>
size_t StaticSlot() {
    static const size_t slot = NextStaticSlot();
    return slot;
}
}  // namespace detail

class World {
  public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread. Current() throws when there is none.
    static World& Current() {
        if (!detail::currentWorld) detail::NoCurrentWorld();
        return *detail::currentWorld;
    }
    static World* CurrentOrNull() { return detail::currentWorld; }
    static void SetCurrent(World* w) { detail::currentWorld = w; }

    // --- Scene objects -------------------------------------------------------------------
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destroyed at the end of the frame, with its children and components.
    void Destroy(SceneObject* obj);
    void Destroy(Component* c);
    // Destroyed now: OnDisable and OnDestroy run, Refs read as empty at once; the memory goes
    // at the end of the frame, so a routine that destroys its own object is safe.
    void DestroyImmediate(SceneObject* obj);
    // The first object in creation order with this name that is active in the hierarchy.
    SceneObject* Find(std::string_view name) const;
    // Every object with this name, active or not, in creation order.
    std::vector<SceneObject*> FindAllNamed(std::string_view name) const;
    std::vector<SceneObject*> roots() const;

    // Every live component of type T (base types included) in creation order; by default only
    // those whose object is active in the hierarchy.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false);
    template <class T>
    T* FindFirst(bool includeInactive = false) {
        auto all = FindAll<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    size_t Count(bool includeInactive = false) {
        return FindAll<T>(includeInactive).size();
    }

    // --- Frames --------------------------------------------------------------------------
    // Runs one frame of `realSeconds` of wall time (capped by the clock).
    void Step(float realSeconds);
    // Headless runs: `frames` frames of the fixed step.
    void RunFrames(int frames);
    // Steps until `done` holds or `maxGameSeconds` of game time have passed (of real time while
    // the clock is frozen); true if it held.
    bool RunUntil(const std::function<bool()>& done, float maxGameSeconds);
    float fixedStep = 1.0f / 60.0f;

    // --- Services ------------------------------------------------------------------------
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    // A second stream for looks only (particles, jitter), so that visuals never change the game.
    Random& fxRandom() { return fxRandom_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Log& log() { return log_; }
    DebugRegistry& debug() { return debug_; }
    PrefStore& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<PrefStore> p) { prefs_ = std::move(p); }
    WallClock& wallClock() { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> c) { wallClock_ = std::move(c); }
    ComponentTypes& componentTypes() { return componentTypes_; }
    Content& content() { return *content_; }

    // What the game keeps as static state: one T per world, made on first use and destroyed
    // with the world after its scene.
    template <class T>
    T& Get() {
        size_t slot = detail::StaticSlot<T>();
        if (slot >= statics_.size()) statics_.resize(slot + 1);
        auto& s = statics_[slot];
        if (!s) s = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(s.get())->value;
    }

    // --- Scenes --------------------------------------------------------------------------
    // A scene is a function that builds its objects; scenes are loaded by build index.
    void RegisterScene(int buildIndex, std::function<void(World&)> build);
    // At the end of the frame: every root object not kept across loads is destroyed, then the
    // scene's builder runs.
    void LoadScene(int buildIndex);
    // Loads a scene now (for start-up and tests).
    void LoadSceneNow(int buildIndex);
    int activeScene() const { return activeScene_; }
    void DontDestroyOnLoad(SceneObject* root);

    // --- Engine internals used by components and routines ---------------------------------
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineRoot>& root);
    size_t liveRoutineCount() const;
    unsigned long long objectCount() const { return liveObjects_; }

  private:
    friend class SceneObject;
    friend class Component;

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
    };
    struct TypeCache {
        unsigned long long version = ~0ull;
        unsigned long long layout = ~0ull;  // componentsLayout_ it was built for
        size_t scanned = 0;                 // entries of components_ looked at
        std::vector<void*> items;           // T* of the cache's type
        std::vector<Component*> owners;
        std::vector<size_t> places;  // the owners' places in components_
    };

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    // Sleep and wake (see Component::Wake): a component keeps its place on the update list
    // while it sleeps, and only its bit there says whether the frame updates it.
    void MarkAwake(const Component* c, bool awake);
    // Off the update list for good (destroyed, or it has no Update).
    void UnlistUpdate(Component* c);
    // Back onto the start list, in creation order, one that left it while inactive.
    void Unpark(Component* c);
    void RunUpdates();
    void IndexName(SceneObject* o);
    void UnindexName(SceneObject* o);
    void TearDown(SceneObject* o);
    void FreeObject(SceneObject* o) { FreeObjects({o}); }
    // Unlinks torn subtrees from the tree and the name index in one pass per sibling list, so
    // that freeing many objects costs no more than their lists.
    void FreeObjects(const std::vector<SceneObject*>& objs);
    void ProcessDestroyQueue();
    void ResumeRoot(const std::shared_ptr<RoutineRoot>& root);
    bool WaitOver(const RoutineRoot& r) const;
    void Compact();
    // Drops the holes once they are a quarter of the list; true if it did.
    static bool CompactList(std::vector<Component*>& list, size_t& holes, size_t Component::*index);

    Clock clock_;
    Random random_;
    Random fxRandom_;
    Input input_;
    Screen screen_;
    Log log_;
    DebugRegistry debug_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<WallClock> wallClock_;
    ComponentTypes componentTypes_;
    std::unique_ptr<Content> content_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    size_t componentHoles_ = 0;           // the nulls in components_
    // What a frame walks, in creation order, null where gone: the components not started yet,
    // and those that may have an Update of their own. Far fewer than all of them on a board.
    std::vector<Component*> toStart_;
    size_t toStartHoles_ = 0;
    // The start walk under way: its place and end (an inactive component leaves the list and
    // comes back where it stood when it becomes active; see Unpark).
    size_t startAt_ = 0, startEnd_ = 0;
    bool starting_ = false;
    unsigned long long startingOrder_ = 0;
    // Every component that may update, asleep or awake, in creation order (null where gone),
    // and a bit for each place that is set while the one there is awake: a wake costs a bit,
    // and the walk skips 64 sleepers at a time.
    std::vector<Component*> toUpdate_;
    std::vector<uint64_t> awakeBits_;
    size_t toUpdateHoles_ = 0;
    unsigned long long nextComponentOrder_ = 1;
    unsigned long long componentsVersion_ = 0;
    unsigned long long componentsLayout_ = 0;  // raised when components_ is compacted
    std::vector<TypeCache> typeCaches_;        // by the type's cast column
    ComponentCasts casts_;
    // By name; each name's objects are linked through themselves in creation order, so that an
    // object made or freed allocates nothing here once its name is known.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, ObjectNameList, NameHash, std::equal_to<>> names_;
    // Names whose list is empty are kept for the next object of that name, up to this many.
    static constexpr size_t kKeptEmptyNames = 1024;
    size_t emptyNames_ = 0;
    unsigned long long nextCreationIndex_ = 1;
    unsigned long long liveObjects_ = 0;
    std::vector<std::shared_ptr<RoutineRoot>> routines_;
    std::vector<std::unique_ptr<HolderBase>> statics_;
    std::unordered_map<int, std::function<void(World&)>> scenes_;
    std::vector<Ref<SceneObject>> keptAcrossLoads_;
    int pendingScene_ = -1;
    int activeScene_ = -1;
    bool tearingDown_ = false;
};

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) {
    const size_t column = detail::CastColumn<T>();
    if (column >= typeCaches_.size()) typeCaches_.resize(column + 1);
    auto& cache = typeCaches_[column];
    if (cache.version != componentsVersion_) {
        // Kept up to date rather than rebuilt: a chip made or gone must not cost a type test of
        // every component. Places are not reused until the list is compacted, which starts the
        // cache afresh; until then an entry whose place no longer holds its owner has gone.
        if (cache.layout != componentsLayout_) {
            cache.items.clear();
            cache.owners.clear();
            cache.places.clear();
            cache.scanned = 0;
            cache.layout = componentsLayout_;
        } else {
            size_t kept = 0;
            for (size_t i = 0; i < cache.owners.size(); ++i) {
                if (components_[cache.places[i]] != cache.owners[i]) continue;
                cache.items[kept] = cache.items[i];
                cache.owners[kept] = cache.owners[i];
                cache.places[kept] = cache.places[i];
                ++kept;
            }
            cache.items.resize(kept);
            cache.owners.resize(kept);
            cache.places.resize(kept);
        }
        for (size_t j = cache.scanned; j < components_.size(); ++j) {
            Component* c = components_[j];
            if (!c || c->destroyed_) continue;
            if (T* t = casts_.Cast<T>(c)) {
                cache.items.push_back(t);
                cache.owners.push_back(c);
                cache.places.push_back(j);
            }
        }
        cache.scanned = components_.size();
        cache.version = componentsVersion_;
    }
    std::vector<T*> out;
    out.reserve(cache.items.size());
    for (size_t i = 0; i < cache.items.size(); ++i) {
        if (!includeInactive && !cache.owners[i]->gameObject().activeInHierarchy()) continue;
        out.push_back(static_cast<T*>(cache.items[i]));
    }
    return out;
}

// Makes a world current for the life of the scope, and restores the previous one after.
class WorldScope {
  public:
    explicit WorldScope(World& w) : previous_(World::CurrentOrNull()) { World::SetCurrent(&w); }
    ~WorldScope() { World::SetCurrent(previous_); }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

  private:
    World* previous_;
};

}  // namespace cf
