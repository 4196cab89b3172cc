#pragma once
// Keyframe clips played by name. A clip has a length, a wrap mode and tracks; a track moves one
// property of the object or of a descendant by path ("" is the object itself): the local
// position, rotation or scale, or the tint or alpha of its renderers. Values between keys are
// linear; before the first key a track holds the first value, after the last the last one.
//
// Wrap modes: "once" stops at the end holding the last pose, "clamp" holds the last pose and
// keeps playing, "loop" repeats, "pingpong" runs forth and back.
//
// The component advances its playing clips in its Update, on game time or, with `unscaled`, on
// real time. Play starts a clip from 0 (applying its first pose at once) and stops the others; a
// clip that is already playing goes on without rewinding. A clip's time runs on past its length
// for looping clips, so `Time(name) / Length(name)` counts the cycles. Code that steps a clip by
// hand (panels on unscaled time) calls Advance, which works whether the clip plays or not.
//
// In a routine, waiting for a clip reads:
//     while (anim && anim->IsPlaying("Minimizing")) co_await NextFrame();

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class Props;
class SceneObject;

enum class WrapMode { Once, Loop, PingPong, Clamp };

struct AnimationTrack {
    enum class Property { Position, Rotation, Scale, Color, Alpha };
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
    };
    std::string path;
    Property property = Property::Position;
    int dims = 1;  // values per key: 1 rotation/alpha, 2 or 3 position/scale, 4 colour
    std::vector<Key> keys;

    // The value at `t` into `out` (dims values).
    void Evaluate(float t, float* out) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    // A looping or ping-pong clip ends after this many rounds, back at its first pose; 0 never
    // (looks that end let a screen at rest stop being redrawn).
    int repeats = 0;
    std::vector<AnimationTrack> tracks;

    // Where in the clip a running time falls, after the wrap mode.
    float LocalTime(float time) const;

    // Reads one clip; errors name `where` and the clip.
    static AnimationClip Parse(const std::string& name, const Props& p);
};

class Animation final : public Component {
  public:
    void Configure(const Props& p) override;
    // Instances of one template share its clips, read once.
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;

    // Starts a clip from 0, or lets it go on if it plays already. An unknown clip is an error
    // line in the log and nothing else; returns whether the clip plays.
    bool Play(const std::string& name);
    // The default clip.
    bool Play();
    // Plays a clip as Play does, but eases from the pose its tracks find over `fadeSeconds`
    // (on the clip's clock): the properties it moves go from where they stand to the clip's
    // values instead of jumping.
    bool CrossFade(const std::string& name, float fadeSeconds = 0.3f);
    // Stopping holds the pose and the time where they are; the next Play starts from 0.
    void Stop();
    void Stop(const std::string& name);

    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;  // any clip
    bool Has(const std::string& name) const;
    float Length(const std::string& name) const;  // 0 for an unknown clip
    float Time(const std::string& name) const;
    void SetTime(const std::string& name, float time);
    float Speed(const std::string& name) const;
    void SetSpeed(const std::string& name, float speed);
    // Whether a clip's time has reached its end (with a positive speed).
    bool AtEnd(const std::string& name) const;

    // Applies the pose of every playing clip at its time, now.
    void Sample();
    // Applies one clip's pose at its time, playing or not.
    void Sample(const std::string& name);
    // Moves one clip's time by `dt` × its speed and applies the pose; a "once" clip that reaches
    // its end stops there.
    void Advance(const std::string& name, float dt);

    const std::string& defaultClip() const { return defaultClip_; }
    void SetDefaultClip(const std::string& name) { defaultClip_ = name; }
    bool unscaled() const { return unscaled_; }
    void SetUnscaled(bool u) { unscaled_ = u; }
    std::vector<std::string> clipNames() const;
    // Adds or replaces a clip (for code-built objects and tests).
    void AddClip(AnimationClip clip);

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;  // read-only, shared by a template's instances
        float time = 0;
        float speed = 1;
        bool playing = false;
        std::vector<Ref<SceneObject>> targets;  // per track, found on first use
        std::vector<bool> warned;
        // A cross-fade in progress: the pose of each track when it began, and the time left.
        std::vector<std::array<float, 4>> fadeFrom;
        float fadeLeft = 0, fadeSeconds = 0;
    };
    bool Start(const std::string& name, float fadeSeconds);
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    void Step(State& s, float dt);
    void Apply(State& s);
    static void Read(const AnimationTrack& track, const SceneObject& o, float* v);
    SceneObject* Target(State& s, size_t track);
    // Found on first use, and again once the one found is gone.
    SceneObject* FindTarget(State& s, size_t track);

    // By name (the clip's own), in name order: instances copy the list, not the names.
    std::vector<State> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = false;
    bool unscaled_ = false;
};

}  // namespace cf
