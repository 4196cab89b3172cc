#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "platform/builtin_components.h"
#include "platform/content.h"
#include "platform/errors.h"

namespace cf {

namespace detail {
void NoCurrentWorld() {
    throw GameError("no current world on this thread");
}

size_t NextStaticSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}
}  // namespace detail

std::unique_ptr<Component> ComponentTypes::Create(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) throw DataError("unknown component type '" + name + "'");
    return it->second();
}

World::World(uint64_t seed)
    : random_(seed),
      fxRandom_(seed ^ 0x5EEDF00Dull),
      prefs_(std::make_unique<MemoryPrefStore>()),
      wallClock_(std::make_unique<FixedWallClock>()),
      content_(std::make_unique<Content>(*this)) {
    RegisterBuiltinComponents(componentTypes_);
}

World::~World() {
    WorldScope scope(*this);
    tearingDown_ = true;
    // Routines first, so that no frame outlives the objects it points at.
    for (auto& r : routines_)
        r->DestroyFrames();
    routines_.clear();
    // Tear down every object (OnDisable, OnDestroy) before any memory goes, so that callbacks
    // still find their neighbours.
    // Until none is left standing: callbacks may make roots or move objects between them.
    for (;;) {
        std::vector<SceneObject*> pending;
        for (auto& r : roots_)
            if (!r->torn_) pending.push_back(r.get());
        if (pending.empty()) break;
        for (SceneObject* r : pending)
            if (!r->parent_) TearDown(r);
    }
    roots_.clear();
    graveyard_.clear();
    statics_.clear();
}

// --- Objects -------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    if (parent && parent->torn_)
        throw GameError("cannot create '" + name + "' under the destroyed object '" +
                        parent->name_ + "'");
    std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name), nextCreationIndex_++));
    SceneObject* raw = o.get();
    raw->parent_ = parent;
    raw->inHierarchy_ = !parent || parent->inHierarchy_;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    IndexName(raw);
    ++liveObjects_;
    return *raw;
}

void World::IndexName(SceneObject* o) {
    auto it = names_.find(std::string_view(o->name_));
    if (it == names_.end())
        it = names_.emplace(o->name_, ObjectNameList{}).first;
    else if (!it->second.first)
        --emptyNames_;
    ObjectNameList& list = it->second;
    // A new object goes last; a renamed one finds its place from the back.
    SceneObject* before = list.last;
    while (before && before->creationIndex_ > o->creationIndex_)
        before = before->namePrev_;
    o->namePrev_ = before;
    o->nameNext_ = before ? before->nameNext_ : list.first;
    (o->nameNext_ ? o->nameNext_->namePrev_ : list.last) = o;
    (before ? before->nameNext_ : list.first) = o;
    o->nameList_ = &list;
}

void World::UnindexName(SceneObject* o) {
    ObjectNameList* list = o->nameList_;
    if (!list) return;
    (o->namePrev_ ? o->namePrev_->nameNext_ : list->first) = o->nameNext_;
    (o->nameNext_ ? o->nameNext_->namePrev_ : list->last) = o->namePrev_;
    o->namePrev_ = o->nameNext_ = nullptr;
    o->nameList_ = nullptr;
    if (list->first) return;
    if (++emptyNames_ <= kKeptEmptyNames) return;
    std::erase_if(names_, [](const auto& entry) { return !entry.second.first; });
    emptyNames_ = 0;
}

SceneObject* World::Find(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    for (SceneObject* o = it->second.first; o; o = o->nameNext_)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<SceneObject*> World::FindAllNamed(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return {};
    std::vector<SceneObject*> out;
    for (SceneObject* o = it->second.first; o; o = o->nameNext_)
        if (!o->torn_) out.push_back(o);
    return out;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_)
        if (!r->torn_) out.push_back(r.get());
    return out;
}

void World::Destroy(SceneObject* obj) {
    if (!obj || obj->destroyPending_ || obj->torn_) return;
    obj->destroyPending_ = true;
    destroyQueue_.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    destroyComponentQueue_.emplace_back(c);
}

void World::RegisterComponent(Component* c) {
    c->order_ = nextComponentOrder_++;
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    c->startIndex_ = toStart_.size();
    toStart_.push_back(c);
    c->updateIndex_ = toUpdate_.size();
    toUpdate_.push_back(c);
    if (c->updateIndex_ % 64 == 0) awakeBits_.push_back(0);
    MarkAwake(c, !c->asleep_);
    ++componentsVersion_;
}

namespace {

// Leaves a hole where `c` stands in `list`, if it stands there.
void Unlist(std::vector<Component*>& list, size_t i, const Component* c, size_t& holes) {
    if (i < list.size() && list[i] == c) {
        list[i] = nullptr;
        ++holes;
    }
}

}  // namespace

void World::UnregisterComponent(Component* c) {
    size_t i = c->registryIndex_;
    if (i < components_.size() && components_[i] == c) {
        components_[i] = nullptr;
        ++componentHoles_;
    }
    Unlist(toStart_, c->startIndex_, c, toStartHoles_);
    UnlistUpdate(c);
    ++componentsVersion_;
}

void World::MarkAwake(const Component* c, bool awake) {
    const size_t i = c->updateIndex_;
    if (i >= toUpdate_.size() || toUpdate_[i] != c) return;
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (awake)
        awakeBits_[i / 64] |= bit;
    else
        awakeBits_[i / 64] &= ~bit;
}

void World::UnlistUpdate(Component* c) {
    MarkAwake(c, false);
    Unlist(toUpdate_, c->updateIndex_, c, toUpdateHoles_);
}

void World::Unpark(Component* c) {
    if (c->destroyed_ || c->started_) return;
    // Made before the one starting now, it waits for the next frame, as it would have; else
    // it takes its place ahead of the walk. The list has holes: a linear look (it is short).
    const bool behind = starting_ && c->order_ < startingOrder_;
    size_t place = behind ? startAt_ : (starting_ ? startAt_ + 1 : 0);
    if (behind) {
        while (place > 0 && (!toStart_[place - 1] || toStart_[place - 1]->order_ > c->order_))
            --place;
    } else {
        while (place < toStart_.size() && (!toStart_[place] || toStart_[place]->order_ < c->order_))
            ++place;
    }
    toStart_.insert(toStart_.begin() + static_cast<std::ptrdiff_t>(place), c);
    for (size_t k = place; k < toStart_.size(); ++k)
        if (toStart_[k]) toStart_[k]->startIndex_ = k;
    if (starting_) {
        if (behind) ++startAt_;
        ++startEnd_;
    }
}

// Every awake, started, active and enabled component in creation order, as if none slept: one
// woken during the updates by a component made before it updates in this frame, one made before
// the waker from the next, and one made during the updates from the next frame, when it has
// started.
void World::RunUpdates() {
    const size_t n = toUpdate_.size();
    for (size_t word = 0; word * 64 < n; ++word)
        for (unsigned from = 0; from < 64;) {
            // Read again after each update, which may wake or put to sleep any component.
            const uint64_t bits = awakeBits_[word] >> from;
            if (!bits) break;
            const unsigned bit = from + static_cast<unsigned>(std::countr_zero(bits));
            from = bit + 1;
            const size_t at = word * 64 + bit;
            if (at >= n) return;
            Component* c = toUpdate_[at];
            // Inactive or disabled, it sleeps: becoming active and enabled wakes it (OnEnable).
            if (!c->isActiveAndEnabled()) {
                c->Sleep();
                continue;
            }
            if (!c->started_) continue;
            c->Update();
            if (c->noUpdate_) UnlistUpdate(c);
        }
}

// Runs OnDisable and OnDestroy over the subtree and stops its routines; memory stays.
void World::TearDown(SceneObject* o) {
    if (o->torn_) return;
    o->tearing_ = true;
    bool active = o->activeInHierarchy();
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (active) c->RunDisable();
        c->StopAllRoutines();
    }
    // Children cannot leave a dying tree (SetParent refuses), but callbacks may make new ones,
    // which go down too.
    for (size_t i = 0; i < o->children_.size(); ++i)
        TearDown(o->children_[i].get());
    o->torn_ = true;
    // Its subtree went down before it: each object's own answer is "inactive" now.
    o->RefreshActive();
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        c->StopAllRoutines();  // OnDestroy may have started one
        UnregisterComponent(c);
    }
}

void World::FreeObjects(const std::vector<SceneObject*>& objs) {
    for (SceneObject* o : objs)
        o->freeing_ = true;
    // Only the tops (the objects are distinct): one under a marked ancestor goes with it.
    std::vector<SceneObject*> tops;
    for (SceneObject* o : objs) {
        bool under = false;
        for (SceneObject* p = o->parent_; p && !under; p = p->parent_)
            under = p->freeing_;
        if (!under) tops.push_back(o);
    }
    // Refs read as empty once the memory goes; the name index forgets the subtrees now.
    std::vector<SceneObject*> stack;
    for (SceneObject* o : tops) {
        stack.push_back(o);
        while (!stack.empty()) {
            SceneObject* s = stack.back();
            stack.pop_back();
            UnindexName(s);
            --liveObjects_;
            for (auto& c : s->children_)
                stack.push_back(c.get());
        }
    }
    // One sweep per sibling list, keeping the order of those that stay.
    auto sweep = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->freeing_) {
                list[i]->parent_ = nullptr;
                graveyard_.push_back(std::move(list[i]));
            } else {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        list.resize(kept);
    };
    bool rootsSwept = false;
    std::vector<SceneObject*> parents;
    for (SceneObject* o : tops) {
        if (!o->parent_) {
            rootsSwept = true;
        } else if (!o->parent_->listed_) {
            o->parent_->listed_ = true;
            parents.push_back(o->parent_);
        }
    }
    for (SceneObject* p : parents) {
        p->listed_ = false;
        sweep(p->children_);
    }
    if (rootsSwept) sweep(roots_);
}

void World::DestroyImmediate(SceneObject* obj) {
    if (!obj || obj->torn_) return;
    Ref<SceneObject> keep(obj);
    TearDown(obj);
    if (!keep) return;
    // Clear every lifeline now so that Refs read as empty; free at the end of the frame.
    std::vector<SceneObject*> stack{obj};
    FreeObject(obj);
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->lifeline()->target = nullptr;
        for (auto& c : s->components_)
            c->lifeline()->target = nullptr;
        for (auto& c : s->children_)
            stack.push_back(c.get());
    }
}

void World::ProcessDestroyQueue() {
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->destroyed_) continue;
            if (c->gameObject().activeInHierarchy()) c->RunDisable();
            c->StopAllRoutines();
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            c->StopAllRoutines();
            UnregisterComponent(c);
            auto& list = c->object_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                owned->lifeline()->target = nullptr;
                // Freed at the end of the frame, in case a caller up the stack still holds it.
                componentGraveyard_.push_back(std::move(owned));
            }
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<SceneObject*> torn;
        for (auto& r : objs) {
            SceneObject* o = r.get();
            if (!o || o->torn_) continue;
            TearDown(o);
            if (r) torn.push_back(o);
        }
        FreeObjects(torn);
    }
}

// --- Routines ------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    // A routine lives only while its owner takes part in the frame; one started on a destroyed
    // or inactive owner would run on, unowned, or after its owner is gone.
    if (owner && (owner->destroyed_ || !owner->gameObject().activeInHierarchy())) {
        log_.Error("Routine", "not started: " + owner->gameObject().name() +
                                  (owner->destroyed_ ? " is destroyed" : " is inactive"));
        return {};
    }
    WorldScope scope(*this);
    auto root = std::make_shared<RoutineRoot>();
    root->world = this;
    Routine::Handle h = routine.release();
    h.promise().root = root.get();
    root->top = h;
    root->resumePoint = h;
    root->owner = owner;
    routines_.push_back(root);
    if (owner) owner->routines_.push_back(root);
    RoutineHandle handle{std::weak_ptr<RoutineRoot>(root)};
    ResumeRoot(root);
    return handle;
}

void World::StopRoutine(const std::shared_ptr<RoutineRoot>& root) {
    if (!root || root->finished) return;
    root->owner = nullptr;
    if (root->running) {
        // It goes on to its next wait and is destroyed there (see ResumeRoot).
        root->finished = true;
        return;
    }
    root->DestroyFrames();
}

void World::ResumeRoot(const std::shared_ptr<RoutineRoot>& root) {
    std::coroutine_handle<> h = root->resumePoint;
    if (!h) return;
    WorldScope scope(*this);
    root->resumePoint = {};
    root->wait = {};
    root->running = true;
    struct Running {
        RoutineRoot& r;
        ~Running() { r.running = false; }
    } running{*root};
    h.resume();
    running.r.running = false;
    if (root->finished) {
        std::exception_ptr error = root->error;
        root->error = nullptr;
        root->DestroyFrames();
        if (error) std::rethrow_exception(error);
    }
}

bool World::WaitOver(const RoutineRoot& r) const {
    switch (r.wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameTime:
            return clock_.time + 1e-7 >= r.wait.until;
        case RoutineWait::Kind::UnscaledTime:
            return clock_.unscaledTime + 1e-7 >= r.wait.until;
        case RoutineWait::Kind::Until:
            return r.wait.condition();
        case RoutineWait::Kind::While:
            return !r.wait.condition();
    }
    return true;
}

size_t World::liveRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

// --- Frames --------------------------------------------------------------------------------

void World::Step(float realSeconds) {
    WorldScope scope(*this);
    clock_.Advance(realSeconds);
    log_.frame = clock_.frameCount;

    // Made during a frame, a component starts and updates from the next one: both walks stop
    // at the lengths the lists had when they began.
    starting_ = true;
    startingOrder_ = 0;
    startEnd_ = toStart_.size();
    for (startAt_ = 0; startAt_ < startEnd_; ++startAt_) {
        Component* c = toStart_[startAt_];
        if (!c) continue;
        Unlist(toStart_, startAt_, c, toStartHoles_);
        if (!c->isActiveAndEnabled()) {
            // Hidden pages would be looked at every frame: it waits off the list instead.
            c->startParked_ = true;
            continue;
        }
        c->started_ = true;
        startingOrder_ = c->order_;
        c->Start();
    }
    starting_ = false;
    RunUpdates();

    size_t m = routines_.size();
    for (size_t i = 0; i < m; ++i) {
        // Looked at through the list, which keeps it alive (only Compact drops finished ones);
        // held only to be resumed, as most routines go on waiting.
        const RoutineRoot& r = *routines_[i];
        if (r.finished || r.running || !r.resumePoint) continue;
        if (r.suspendFrame >= clock_.frameCount) continue;
        if (!WaitOver(r)) continue;
        std::shared_ptr<RoutineRoot> resumed = routines_[i];
        ResumeRoot(resumed);
    }

    ProcessDestroyQueue();
    if (pendingScene_ >= 0) {
        int s = pendingScene_;
        pendingScene_ = -1;
        LoadSceneNow(s);
    }
    Compact();
    input_.EndFrame();
}

bool World::CompactList(std::vector<Component*>& list, size_t& holes, size_t Component::*index) {
    if (holes == 0 || holes * 4 <= list.size()) return false;
    holes = 0;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->*index = i;
    return true;
}

void World::Compact() {
    graveyard_.clear();
    componentGraveyard_.clear();
    if (components_.size() > 64) {
        // Counted as they are made, not by a sweep every frame.
        if (componentHoles_ * 4 > components_.size()) {
            componentHoles_ = 0;
            components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                              components_.end());
            for (size_t i = 0; i < components_.size(); ++i)
                components_[i]->registryIndex_ = i;
            ++componentsVersion_;
            ++componentsLayout_;
        }
    }
    CompactList(toStart_, toStartHoles_, &Component::startIndex_);
    if (CompactList(toUpdate_, toUpdateHoles_, &Component::updateIndex_)) {
        awakeBits_.assign((toUpdate_.size() + 63) / 64, 0);
        for (Component* c : toUpdate_)
            MarkAwake(c, !c->asleep_);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& r) { return r->finished && !r->running; }),
                    routines_.end());
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step(fixedStep);
}

bool World::RunUntil(const std::function<bool()>& done, float maxGameSeconds) {
    WorldScope scope(*this);
    double end = clock_.time + maxGameSeconds;
    // A frozen clock would never reach the bound: while it is frozen, real time counts.
    double endUnscaled = clock_.unscaledTime + maxGameSeconds;
    while (!done()) {
        if (clock_.time >= end) return false;
        if (clock_.timeScale == 0 && clock_.unscaledTime >= endUnscaled) return false;
        Step(fixedStep);
    }
    return true;
}

// --- Scenes --------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::function<void(World&)> build) {
    scenes_[buildIndex] = std::move(build);
}

void World::LoadScene(int buildIndex) {
    pendingScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    WorldScope scope(*this);
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end())
        throw GameError("no scene with build index " + std::to_string(buildIndex));
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_) {
        bool kept = false;
        for (auto& k : keptAcrossLoads_)
            if (k.get() == r.get()) kept = true;
        if (!kept && !r->torn_) doomed.push_back(r.get());
    }
    std::vector<SceneObject*> torn;
    for (SceneObject* o : doomed) {
        Ref<SceneObject> keep(o);
        if (o->torn_) continue;  // a kept object's OnDestroy may have taken another down
        TearDown(o);
        if (keep) torn.push_back(o);
    }
    FreeObjects(torn);
    activeScene_ = buildIndex;
    auto build = it->second;
    build(*this);
}

void World::DontDestroyOnLoad(SceneObject* root) {
    if (root) keptAcrossLoads_.emplace_back(root);
}

}  // namespace cf
