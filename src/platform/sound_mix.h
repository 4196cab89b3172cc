#pragma once
// The game's own mix of effects and music into one stereo stream, in floats: every sound plays
// at its volume times a fixed headroom, and a limiter on the sum holds the output below full
// scale, so that no combination of blasts clips however many play at once. Sounds are mono
// clips at their own rate, read with linear interpolation at the output's rate.
//
// Voices are started from the frame thread and rendered on the audio thread: the owner locks
// (the backend's audio lock) around both.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cf {

class SoundMix {
  public:
    // Headroom before the sum: several loud effects together stay mostly below the limiter.
    static constexpr float kEffectHeadroom = 0.5f;
    static constexpr float kMusicHeadroom = 0.45f;
    // The limiter's ceiling (about -1 dBFS) and how fast its gain comes back after a peak.
    static constexpr float kCeiling = 0.89f;
    static constexpr float kReleaseSeconds = 0.25f;

    explicit SoundMix(int outputRate) : outputRate_(outputRate) {}

    // A mono clip; returns its handle.
    int Add(std::vector<float> samples, int rate);
    void PlayEffect(int handle, float volume);
    // Loops a clip as the music (replacing the one playing).
    void PlayMusic(int handle, float volume);
    void SetMusicVolume(float volume) { musicVolume_ = volume; }
    void StopMusic() { music_.handle = -1; }
    size_t voices() const { return voices_.size(); }
    bool musicPlaying() const { return music_.handle >= 0; }
    float musicVolume() const { return musicVolume_; }

    // Renders `frames` stereo frames (interleaved left, right) into `out`, in [-kCeiling,
    // kCeiling].
    void Render(float* out, int frames);
    // The same as 16-bit samples.
    void Render(int16_t* out, int frames);

  private:
    struct Clip {
        std::vector<float> samples;
        double step = 1;  // clip samples per output frame
    };
    struct Voice {
        int handle = -1;
        double position = 0;
        float volume = 1;
    };
    // The voice's next sample; false once a one-shot voice has ended.
    bool Next(Voice& v, bool loop, float& sample) const;

    int outputRate_;
    std::vector<Clip> clips_;
    std::vector<Voice> voices_;
    Voice music_;
    float musicVolume_ = 1;
    float gain_ = 1;  // the limiter's
    std::vector<float> scratch_;
};

}  // namespace cf
