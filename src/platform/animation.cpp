/*
 * Reads keyframe clips from props, checks them and plays them on the object and its descendants. A
 * start goes through Start, which stops the other clips, wakes the component and applies the first
 * pose. From then on Update calls Step to move the clock, and Step calls Apply, which folds the
 * running time into the clip, evaluates each track, mixes in a cross-fade and writes to the
 * track's target. The clips are read-only and shared between instances, while time, speed, targets
 * and fade belong to one instance's State.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

// --- Tracks and clips ----------------------------------------------------------------------

void AnimationTrack::Evaluate(float t, float* out) const {
    // Writes `dims` values and no more, so the rest of the caller's buffer keeps what it held.
    auto copy = [&](const Key& k) {
        for (int i = 0; i < dims; ++i)
            out[i] = k.v[i];
    };
    if (keys.empty()) return;
    // Past these two tests `t` lies strictly between the first and the last key, so there are at
    // least two keys and the search below stops without a bounds check.
    if (t <= keys.front().time) return copy(keys.front());
    if (t >= keys.back().time) return copy(keys.back());
    // Keys are few: a linear search is as fast as any.
    size_t i = 1;
    // Stops at the first key not before `t`. Two keys at one time therefore make a jump: with (0,
    // 0), (1, 10), (1, 20), (2, 30), time 1 still gives 10, while 1.5 runs from the second of the
    // pair and gives 25.
    while (keys[i].time < t)
        ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float span = b.time - a.time;
    // The share of the way from `a` to `b`: between keys at 1 and 3, time 1.5 gives 0.25, so
    // values 10 and 20 give 12.5.
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    for (int d = 0; d < dims; ++d)
        out[d] = a.v[d] + (b.v[d] - a.v[d]) * u;
}

namespace {

// std::fmod(time, round), without its cost in the first two rounds, where most clips are: the
// remainder is the time itself, or the time less one round, which is exact there (Sterbenz).
float Wrapped(float time, float round) {
    if (time >= 0 && time < round) return time;
    if (time >= round && time < 2 * round) return time - round;
    // Negative times come here too. fmod keeps their sign, so LocalTime adds one round to a
    // negative result.
    return std::fmod(time, round);
}

}  // namespace

float AnimationClip::LocalTime(float time) const {
    // Such a clip has a single pose, at 0. Returning here also keeps a zero round away from fmod,
    // which would give NaN.
    if (length <= 0) return 0;
    switch (wrap) {
        case WrapMode::Once:
        case WrapMode::Clamp:
            return std::clamp(time, 0.0f, length);
        case WrapMode::Loop: {
            // With length 2, time 5 falls at 1 and time -0.5 at 1.5, so a clip run backwards loops
            // as well. Exactly one length falls at 0, which shows the first pose and not the last.
            float m = Wrapped(time, length);
            return m < 0 ? m + length : m;
        }
        case WrapMode::PingPong: {
            // A round is there and back, twice the length. With length 2, time 3 is on the way
            // back and falls at 1, and time 4 is at 0 again.
            float m = Wrapped(time, 2 * length);
            if (m < 0) m += 2 * length;
            return m <= length ? m : 2 * length - m;
        }
    }
    return time;
}

namespace {

bool ParseProperty(const std::string& s, AnimationTrack::Property& p) {
    using P = AnimationTrack::Property;
    static const std::pair<const char*, P> names[] = {{"position", P::Position},
                                                      {"rotation", P::Rotation},
                                                      {"scale", P::Scale},
                                                      {"color", P::Color},
                                                      {"alpha", P::Alpha}};
    for (auto& [n, v] : names)
        if (s == n) {
            p = v;
            return true;
        }
    return false;
}

// Throws on data the player could not handle. A track that comes back has at least one key, key
// times from 0 up in order, and the same number of values in every key. Evaluate needs that order,
// and AnimationClip::Parse takes the last key without testing for one.
AnimationTrack ParseTrack(const Props& p) {
    using P = AnimationTrack::Property;
    const nlohmann::json& j = p.raw();
    if (!j.is_object()) throw DataError(p.where() + ": expected an object");
    p.CheckKnown({"path", "property", "keys"});
    AnimationTrack t;
    t.path = p.String("path", "");
    std::string prop = p.String("property", "");
    if (!ParseProperty(prop, t.property))
        p.Fail("property", "expected position, rotation, scale, color or alpha");
    // Has must come first: indexing a const json object by a key it lacks is undefined in
    // nlohmann::json.
    if (!p.Has("keys") || !j["keys"].is_array() || j["keys"].empty())
        p.Fail("keys", "expected a list of [time, value]");
    const auto& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        const std::string kw = p.Where(k) + ": key " + std::to_string(i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            throw DataError(kw + ": expected [time, value]");
        AnimationTrack::Key key;
        key.time = k[0].get<float>();
        const auto& v = k[1];
        int dims = 0;
        switch (t.property) {
            case P::Rotation:
            case P::Alpha:
                if (!v.is_number()) throw DataError(kw + ": expected a number");
                key.v[0] = v.get<float>();
                dims = 1;
                break;
            case P::Position:
            case P::Scale: {
                Vec3 x = ParseVector(v, kw);
                key.v[0] = x.x;
                key.v[1] = x.y;
                key.v[2] = x.z;
                // The count as written is kept, not always three: with two values, Apply leaves
                // the target's own z alone.
                dims = static_cast<int>(v.size());
                break;
            }
            case P::Color: {
                Color c = ParseColour(v, kw);
                key.v[0] = c.r;
                key.v[1] = c.g;
                key.v[2] = c.b;
                key.v[3] = c.a;
                dims = 4;
                break;
            }
        }
        if (i == 0)
            t.dims = dims;
        else if (dims != t.dims)
            throw DataError(kw + ": every key of a track needs the same number of values");
        if (key.time < 0) throw DataError(kw + ": time must not be negative");
        // Equal times pass, since a pair of keys at one time is how a track jumps.
        if (i > 0 && key.time < t.keys.back().time)
            throw DataError(kw + ": keys must be in time order");
        t.keys.push_back(key);
    }
    return t;
}

}  // namespace

AnimationClip AnimationClip::Parse(const std::string& name, const Props& p) {
    p.CheckKnown({"length", "wrap", "repeats", "tracks"});
    AnimationClip c;
    c.name = name;
    std::string wrap = p.String("wrap", "once");
    if (wrap == "once")
        c.wrap = WrapMode::Once;
    else if (wrap == "loop")
        c.wrap = WrapMode::Loop;
    else if (wrap == "pingpong")
        c.wrap = WrapMode::PingPong;
    else if (wrap == "clamp")
        c.wrap = WrapMode::Clamp;
    else
        p.Fail("wrap", "expected once, loop, pingpong or clamp");
    c.repeats = p.Int("repeats", 0);
    if (c.repeats < 0) p.Fail("repeats", "must not be negative");
    if (p.Has("tracks")) {
        const auto& tracks = p.raw()["tracks"];
        if (!tracks.is_array()) p.Fail("tracks", "expected a list");
        for (size_t i = 0; i < tracks.size(); ++i)
            c.tracks.push_back(ParseTrack(p.Element(tracks[i], "track " + std::to_string(i))));
    }
    float lastKey = 0;
    // Without a "length" the clip ends at its latest key: tracks that end at 0.5 and 1.2 make it
    // 1.2 long. ParseTrack refuses an empty key list, so back() is valid here.
    for (auto& t : c.tracks)
        lastKey = std::max(lastKey, t.keys.back().time);
    c.length = p.Float("length", lastKey);
    if (c.length < 0) p.Fail("length", "must not be negative");
    // LocalTime stays within the length, so a later key could not be reached. The small margin
    // lets a rounding difference through.
    if (lastKey > c.length + 1e-6f) p.Fail("length", "a key lies beyond the clip's length");
    return c;
}

// --- Animation -----------------------------------------------------------------------------

void Animation::Configure(const Props& p) {
    p.CheckKnown({"clips", "defaultClip", "playAutomatically", "unscaled"});
    Props clips = p.Child("clips");
    // Configuring again replaces the clips together with their play state; it does not add to
    // them.
    clips_.clear();
    for (auto it = clips.raw().begin(); it != clips.raw().end(); ++it) {
        const Props clip = p.Element(it.value(), "clip '" + it.key() + "'");
        if (!it.value().is_object()) throw DataError(clip.where() + ": expected an object");
        AddClip(AnimationClip::Parse(it.key(), clip));
    }
    defaultClip_ = p.String("defaultClip", "");
    // Has to follow the loop above, as the name is looked up among the clips just added.
    if (!defaultClip_.empty() && !Find(defaultClip_))
        p.Fail("defaultClip", "no clip named '" + defaultClip_ + "'");
    playAutomatically_ = p.Bool("playAutomatically", false);
    if (playAutomatically_ && defaultClip_.empty())
        p.Fail("playAutomatically", "needs a defaultClip");
    unscaled_ = p.Bool("unscaled", false);
}

// Copies the set-up but not the play state: each State starts at time 0 and speed 1, stopped, and
// without targets, because those found by the other instance are objects of its own tree. Clips
// are shared by pointer, so no keys are copied. `configured` must be an Animation, as the cast
// does not check it.
void Animation::ConfigureLike(const Component& configured) {
    const auto& o = static_cast<const Animation&>(configured);
    clips_.clear();
    clips_.reserve(o.clips_.size());
    for (const State& state : o.clips_) {
        State s;
        s.clip = state.clip;
        clips_.push_back(std::move(s));
    }
    defaultClip_ = o.defaultClip_;
    playAutomatically_ = o.playAutomatically_;
    unscaled_ = o.unscaled_;
}

// Keeps the list in name order with each name once: lower_bound finds either the clip of that name
// or the place to insert the new one. Replacing a clip also resets its time, speed, fade and
// targets, and stops it. An insertion can move the States, so a pointer from Find must not be kept
// across this call.
void Animation::AddClip(AnimationClip clip) {
    State s;
    s.clip = std::make_shared<const AnimationClip>(std::move(clip));
    auto at =
        std::lower_bound(clips_.begin(), clips_.end(), s.clip->name,
                         [](const State& a, const std::string& n) { return a.clip->name < n; });
    if (at != clips_.end() && at->clip->name == s.clip->name)
        *at = std::move(s);
    else
        clips_.insert(at, std::move(s));
}

std::vector<std::string> Animation::clipNames() const {
    std::vector<std::string> out;
    for (const State& s : clips_)
        out.push_back(s.clip->name);
    return out;
}

Animation::State* Animation::Find(std::string_view name) {
    // Casting const away is allowed because this object is not const here; the search itself is
    // written once, in the overload below.
    return const_cast<State*>(std::as_const(*this).Find(name));
}

const Animation::State* Animation::Find(std::string_view name) const {
    // A handful of clips: a look at each is as quick as a search.
    for (const State& s : clips_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

void Animation::Awake() {
    if (playAutomatically_) Play();
}

bool Animation::Play(const std::string& name) {
    return Start(name, 0);
}

bool Animation::Start(const std::string& name, float fadeSeconds) {
    State* s = Find(name);
    if (!s) {
        world().log().Error("Animation", "no clip '" + name + "' on " + gameObject().name());
        return false;
    }
    // Leaves before anything is touched, so a CrossFade to a clip that already plays begins no
    // fade.
    if (s->playing) return true;
    // Start is the one place that sets `playing`, so clearing the others here means that at most
    // one clip plays at a time.
    for (State& other : clips_)
        other.playing = false;
    s->playing = true;
    // Update puts the component to sleep when nothing plays; without this call the clip could stay
    // on its first pose.
    Wake();
    // The start is 0 whatever the speed. To run a "once" clip backwards, set its time after Play;
    // from 0 with a negative speed it ends at its first step.
    s->time = 0;
    s->fadeLeft = s->fadeSeconds = 0;
    if (fadeSeconds > 0) {
        // The pose has to be read before Apply below writes to the targets, or the fade would
        // start from the clip's own values. A track whose target is not found keeps zeros as its
        // start.
        s->fadeFrom.assign(s->clip->tracks.size(), {0, 0, 0, 0});
        for (size_t i = 0; i < s->clip->tracks.size(); ++i)
            if (SceneObject* o = Target(*s, i)) Read(s->clip->tracks[i], *o, s->fadeFrom[i].data());
        s->fadeLeft = s->fadeSeconds = fadeSeconds;
    }
    // A fade that has just begun has weight 0, so the values read above are written back; without
    // a fade the first pose shows at once.
    Apply(*s);
    return true;
}

bool Animation::Play() {
    if (defaultClip_.empty()) {
        world().log().Error("Animation", "no default clip on " + gameObject().name());
        return false;
    }
    return Play(defaultClip_);
}

bool Animation::CrossFade(const std::string& name, float fadeSeconds) {
    return Start(name, fadeSeconds);
}

void Animation::Stop() {
    for (State& s : clips_)
        s.playing = false;
}

void Animation::Stop(const std::string& name) {
    if (State* s = Find(name)) s->playing = false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const State* s = Find(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    for (const State& s : clips_)
        if (s.playing) return true;
    return false;
}

bool Animation::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

float Animation::Length(const std::string& name) const {
    const State* s = Find(name);
    return s ? s->clip->length : 0;
}

float Animation::Time(const std::string& name) const {
    const State* s = Find(name);
    return s ? s->time : 0;
}

// Stores the time as given, neither clamped nor applied: the pose follows at the next step or
// Sample.
void Animation::SetTime(const std::string& name, float time) {
    if (State* s = Find(name)) s->time = time;
}

float Animation::Speed(const std::string& name) const {
    const State* s = Find(name);
    return s ? s->speed : 1;
}

void Animation::SetSpeed(const std::string& name, float speed) {
    if (State* s = Find(name)) s->speed = speed;
}

// Compares the running time, not the wrapped one, so for a looping or clamped clip it stays true
// after the first pass.
bool Animation::AtEnd(const std::string& name) const {
    const State* s = Find(name);
    return s && s->time >= s->clip->length;
}

void Animation::Sample() {
    for (State& s : clips_)
        if (s.playing) Apply(s);
}

void Animation::Sample(const std::string& name) {
    if (State* s = Find(name)) Apply(*s);
}

// Neither asks for nor sets `playing`. On a clip that is playing, this step comes on top of the
// one Update makes.
void Animation::Advance(const std::string& name, float dt) {
    if (State* s = Find(name)) Step(*s, dt);
}

void Animation::Update() {
    float dt = unscaled_ ? cf::Time::unscaledDeltaTime() : cf::Time::deltaTime();
    bool playing = false;
    for (State& s : clips_)
        if (s.playing) {
            Step(s, dt);
            // Read after Step, which clears the flag when the clip ends, so the component can
            // sleep from that same frame.
            playing = playing || s.playing;
        }
    // Most objects' clips play now and then: until the next one starts, nothing to do.
    if (!playing) Sleep();
}

// Moves the clock, settles whether the clip has ended, and applies the pose last, so that the
// final pose is written in the very step that stops the clip.
void Animation::Step(State& s, float dt) {
    s.time += dt * s.speed;
    // Fades run on the clip's clock: at speed 2 a fade of 0.3 is over in 0.15 seconds, and at
    // speed 0 it stands still. The absolute value lets it run down for a clip played backwards
    // too.
    if (s.fadeLeft > 0) s.fadeLeft = std::max(0.0f, s.fadeLeft - std::abs(dt * s.speed));
    if (s.clip->wrap == WrapMode::Once) {
        // Played backwards, a clip ends at 0. The clamp below takes off the overshoot: a clip of
        // length 1 that steps from 0.98 to 1.03 rests at 1, where AtEnd is true.
        bool ended = s.speed >= 0 ? s.time >= s.clip->length : s.time <= 0;
        if (ended) {
            s.time = std::clamp(s.time, 0.0f, s.clip->length);
            s.playing = false;
        }
    } else if (s.clip->repeats > 0 && s.speed > 0 &&
               (s.clip->wrap == WrapMode::Loop || s.clip->wrap == WrapMode::PingPong)) {
        // Repeats count whole rounds: with length 2 and 3 repeats a loop ends at 6 and a ping-pong
        // clip at 12, both of which LocalTime folds to 0, the first pose.
        const float round =
            s.clip->wrap == WrapMode::PingPong ? 2 * s.clip->length : s.clip->length;
        const float end = round * static_cast<float>(s.clip->repeats);
        if (s.time >= end) {
            s.time = end;
            s.playing = false;
        }
    }
    Apply(s);
}

SceneObject* Animation::Target(State& s, size_t track) {
    // The list is empty until the clip is first used, so the size is tested before the index.
    if (track < s.targets.size())
        if (SceneObject* o = s.targets[track].get()) return o;
    return FindTarget(s, track);
}

SceneObject* Animation::FindTarget(State& s, size_t track) {
    if (s.targets.size() != s.clip->tracks.size()) {
        s.targets.assign(s.clip->tracks.size(), Ref<SceneObject>());
        s.warned.assign(s.clip->tracks.size(), false);
    }
    if (SceneObject* o = s.targets[track].get()) return o;
    const std::string& path = s.clip->tracks[track].path;
    SceneObject* o = path.empty() ? &gameObject() : gameObject().Find(path);
    if (!o) {
        // One warning per track, but the search is made again at each Apply, so a child that
        // appears later is picked up.
        if (!s.warned[track])
            world().log().Warning("Animation", "clip '" + s.clip->name + "' on " +
                                                   gameObject().name() + ": no child '" + path +
                                                   "'");
        s.warned[track] = true;
        return nullptr;
    }
    s.targets[track] = Ref<SceneObject>(o);
    return o;
}

// The value a track's property has now, as Apply would write it.
void Animation::Read(const AnimationTrack& track, const SceneObject& o, float* v) {
    using P = AnimationTrack::Property;
    switch (track.property) {
        case P::Position: {
            const Vec3 p = o.localPosition();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case P::Scale: {
            const Vec3 sc = o.localScale();
            v[0] = sc.x, v[1] = sc.y, v[2] = sc.z;
            break;
        }
        case P::Rotation:
            v[0] = o.localRotation();
            break;
        case P::Color: {
            // One renderer's tint stands for the object, while Apply writes the mixed colour to
            // each renderer it visits there.
            const Renderer* r = o.GetComponent<Renderer>();
            const Color c = r ? r->tint() : Color{};
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            break;
        }
        case P::Alpha: {
            const Renderer* r = o.GetComponent<Renderer>();
            v[0] = r ? r->alpha() : 1;
            break;
        }
    }
}

void Animation::Apply(State& s) {
    using P = AnimationTrack::Property;
    float t = s.clip->LocalTime(s.time);
    // Tracks are written in list order: if two move the same property of one target, the later one
    // wins.
    for (size_t i = 0; i < s.clip->tracks.size(); ++i) {
        const AnimationTrack& track = s.clip->tracks[i];
        SceneObject* o = Target(s, i);
        if (!o) continue;
        // Zeroed because Evaluate fills only the track's own values, while the fade below mixes
        // all four.
        float v[4] = {0, 0, 0, 0};
        track.Evaluate(t, v);
        if (s.fadeLeft > 0 && i < s.fadeFrom.size()) {
            // The weight grows from 0 to 1 as the time left runs out: with 0.1 left of 0.4 it is
            // 0.75, and a value going from 10 to 20 is written as 17.5.
            const float w = 1 - s.fadeLeft / s.fadeSeconds;
            for (int k = 0; k < 4; ++k)
                v[k] = s.fadeFrom[i][k] + (v[k] - s.fadeFrom[i][k]) * w;
        }
        switch (track.property) {
            case P::Position: {
                Vec3 p = o->localPosition();
                o->SetLocalPosition({v[0], v[1], track.dims == 3 ? v[2] : p.z});
                break;
            }
            case P::Scale: {
                Vec3 sc = o->localScale();
                o->SetLocalScale({v[0], v[1], track.dims == 3 ? v[2] : sc.z});
                break;
            }
            case P::Rotation:
                o->SetLocalRotation(v[0]);
                break;
            case P::Color:
                o->ForEachComponent<Renderer>([&](Renderer* r) {
                    r->SetTint({v[0], v[1], v[2], v[3]});
                });
                break;
            case P::Alpha:
                o->ForEachComponent<Renderer>([&](Renderer* r) { r->SetAlpha(v[0]); });
                break;
        }
    }
}

}  // namespace cf
