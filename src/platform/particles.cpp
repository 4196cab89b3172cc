/*
 * Runs a particle emitter. Its settings are read and checked by Configure, or copied by
 * ConfigureLike from a component that has them already. Play restarts the clock and emits the
 * burst; from then on Update hands the frame's time to Simulate, which ages the particles that are
 * out, drops the expired ones and emits what the rate owes.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/props.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace cf {

namespace {
// [min, max] from a number or a pair.
void Range(const Props& p, const char* key, float& lo, float& hi) {
    // A missing key leaves both ends untouched, so the values already set stand.
    if (!p.Has(key)) return;
    const auto& v = p.raw()[key];
    if (v.is_number()) {
        // A single number is a range of no width: 3 gives a speed of 3 to every particle.
        lo = hi = v.get<float>();
        return;
    }
    // Fail throws, so the reads below can count on two numbers.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        p.Fail(key, "expected a number or [min, max]");
    lo = v[0].get<float>();
    hi = v[1].get<float>();
    if (hi < lo) p.Fail(key, "max is below min");
}
}  // namespace

void ParticleSystem::Configure(const Props& p) {
    p.CheckKnown({"duration", "startLifetime", "burst", "rate", "speed", "size", "color",
                  "endColor", "gravity", "shape", "layer", "order", "playOnAwake", "loop",
                  "visible"});
    ConfigureCommon(p);
    duration_ = p.Float("duration", duration_);
    // Simulate takes the time modulo the duration and divides age by lifetime, so neither may be
    // zero.
    if (duration_ <= 0) p.Fail("duration", "must be above 0");
    lifetime_ = p.Float("startLifetime", lifetime_);
    if (lifetime_ <= 0) p.Fail("startLifetime", "must be above 0");
    burst_ = p.Int("burst", burst_);
    if (burst_ < 0 || burst_ > 10000) p.Fail("burst", "expected 0 to 10000");
    rate_ = p.Float("rate", rate_);
    if (rate_ < 0 || rate_ > 10000) p.Fail("rate", "expected 0 to 10000 per second");
    Range(p, "speed", speedMin_, speedMax_);
    Range(p, "size", sizeMin_, sizeMax_);
    hasEndColor_ = p.Has("endColor");
    endColor_ = p.Colour("endColor", endColor_);
    gravity_ = p.Float("gravity", gravity_);
    std::string shape = p.String("shape", ShapeName(shape_));
    if (!ParseShape(shape, shape_)) p.Fail("shape", "unknown shape '" + shape + "'");
    playOnAwake_ = p.Bool("playOnAwake", playOnAwake_);
    loop_ = p.Bool("loop", loop_);
}

// The cast is unchecked: the argument must be a ParticleSystem. Settings alone are copied; the
// clock, the owed fraction and the live particles stay this emitter's own.
void ParticleSystem::ConfigureLike(const Component& configured) {
    const auto& o = static_cast<const ParticleSystem&>(configured);
    ConfigureCommonLike(o);
    duration_ = o.duration_;
    lifetime_ = o.lifetime_;
    burst_ = o.burst_;
    rate_ = o.rate_;
    speedMin_ = o.speedMin_;
    speedMax_ = o.speedMax_;
    sizeMin_ = o.sizeMin_;
    sizeMax_ = o.sizeMax_;
    endColor_ = o.endColor_;
    hasEndColor_ = o.hasEndColor_;
    gravity_ = o.gravity_;
    shape_ = o.shape_;
    playOnAwake_ = o.playOnAwake_;
    loop_ = o.loop_;
}

void ParticleSystem::Awake() {
    if (playOnAwake_) Play();
}

// Particles from an earlier run stay out, since only the clock and the owed fraction are reset.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    pending_ = 0;
    Emit(burst_);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Random& rng = world().fxRandom();
    Vec2 origin = gameObject().position().xy();
    for (int i = 0; i < count; ++i) {
        Particle q;
        q.position = origin;
        float angle = rng.Range(0.0f, 360.0f);
        float speed = rng.Range(speedMin_, speedMax_);
        q.velocity = Rotate(Vec2{speed, 0}, angle);
        q.size = rng.Range(sizeMin_, sizeMax_);
        q.lifetime = lifetime_;
        q.color = color_;
        particles_.push_back(q);
    }
}

void ParticleSystem::Simulate(float dt) {
    // A step of no length would change nothing, so it also emits nothing.
    if (dt <= 0) return;
    // Age and move what is out, then emit, so a new particle starts at the emitter.
    for (auto& q : particles_) {
        q.age += dt;
        // Velocity changes before position, so gravity already bends the path in the same step.
        q.velocity.y -= gravity_ * dt;
        q.position += q.velocity * dt;
        float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
        q.color = hasEndColor_ ? Lerp(color_, endColor_, t) : color_;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& q) { return q.age >= q.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    // Only the part of the step inside the duration emits: at 0.9 s of a 1 s duration, a step of
    // 0.25 s emits for 0.1 s.
    float emitting = std::min(dt, std::max(0.0f, duration_ - time_));
    time_ += dt;
    // Whole particles go out and the fraction waits for the next step: a rate of 10 over 0.25 s
    // owes 2.5, so 2 are emitted and 0.5 is kept. Without the carry a low rate would emit nothing
    // at short frames.
    pending_ += rate_ * emitting;
    int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    Emit(n);
    if (time_ >= duration_) {
        if (loop_) {
            // A new cycle: its burst, and the rest of this frame's time at the rate.
            time_ = std::fmod(time_, duration_);
            Emit(burst_);
            // This share is only added to the debt; it comes out in the next Simulate.
            pending_ += rate_ * time_;
        } else {
            playing_ = false;
        }
    }
}

}  // namespace cf
