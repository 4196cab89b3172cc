#pragma once
// A small particle emitter: a burst at the start and a steady rate for `duration` seconds of
// game time, particles flying straight out at a random angle and speed, pulled down by gravity,
// fading from `color` to `endColor` over their life. Particles live in world space: moving the
// emitter does not drag the ones already out. Randomness comes from the world's looks-only
// stream, so effects never change the game.

#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace cf {

struct Particle {
    Vec2 position;  // world
    Vec2 velocity;  // world units per second
    float size = 0;
    float age = 0;
    float lifetime = 1;
    Color color;  // at its age, before the system's tint and alpha
};

class ParticleSystem final : public Renderer {
  public:
    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;

    void Play();
    // Stops emitting; particles already out live on.
    void Stop();
    // Removes every live particle.
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Emitting or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Steps the simulation by `dt` seconds (Update does it with game time).
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    float duration() const { return duration_; }
    float startLifetime() const { return lifetime_; }
    Shape shape() const { return shape_; }
    Color startColor() const { return color_; }
    Color endColor() const { return endColor_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Emit(int count);

    // What the template gives (the rest is the running effect).
    float duration_ = 1;
    float lifetime_ = 1;
    int burst_ = 0;
    float rate_ = 0;
    float speedMin_ = 1, speedMax_ = 2;
    float sizeMin_ = 0.1f, sizeMax_ = 0.2f;
    Color endColor_ = Color::white();
    bool hasEndColor_ = false;
    float gravity_ = 0;
    Shape shape_ = Shape::Circle;
    bool playOnAwake_ = true;
    bool loop_ = false;

    bool playing_ = false;
    float time_ = 0;
    float pending_ = 0;  // fractional particles owed by the rate
    std::vector<Particle> particles_;
};

}  // namespace cf
