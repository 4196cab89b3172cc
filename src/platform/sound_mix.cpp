/*
 * Mixes looping music and one-shot effects into a stream with the same signal left and right. Add
 * stores a clip and returns its index as the handle that PlayEffect and PlayMusic take; Render
 * pulls one sample per voice and frame through Next, sums them and applies the limiter. Voice
 * positions and gain_ carry over between Render calls, so a stream can be rendered in blocks
 * without a seam.
 */
#include "platform/sound_mix.h"

#include <algorithm>
#include <cmath>

namespace cf {

int SoundMix::Add(std::vector<float> samples, int rate) {
    Clip c;
    c.samples = std::move(samples);
    // 22050 Hz into 44100 Hz gives a step of 0.5; without two positive rates the clip advances one
    // sample per frame.
    c.step = outputRate_ > 0 && rate > 0 ? static_cast<double>(rate) / outputRate_ : 1.0;
    clips_.push_back(std::move(c));
    return static_cast<int>(clips_.size()) - 1;
}

void SoundMix::PlayEffect(int handle, float volume) {
    if (handle < 0 || handle >= static_cast<int>(clips_.size())) return;
    // Beyond this many voices the oldest goes: a cascade cannot pile up sounds without end.
    constexpr size_t kMaxVoices = 32;
    // Voices stay in the order they were started, so the first is the oldest.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({handle, 0, std::clamp(volume, 0.0f, 1.0f)});
}

void SoundMix::PlayMusic(int handle, float volume) {
    if (handle < 0 || handle >= static_cast<int>(clips_.size())) return;
    music_ = {handle, 0, 1};
    musicVolume_ = volume;
}

bool SoundMix::Next(Voice& v, bool loop, float& sample) const {
    const Clip& c = clips_[static_cast<size_t>(v.handle)];
    const size_t n = c.samples.size();
    if (n == 0) return false;
    if (v.position >= static_cast<double>(n)) {
        if (!loop) return false;
        // fmod keeps the fraction across the loop: with 4 samples, position 4.5 goes on at 0.5.
        v.position = std::fmod(v.position, static_cast<double>(n));
    }
    const auto i = static_cast<size_t>(v.position);
    const float f = static_cast<float>(v.position - static_cast<double>(i));
    const float a = c.samples[i];
    // After the last sample a loop blends into its first one, a one-shot into silence.
    const float b = i + 1 < n ? c.samples[i + 1] : (loop ? c.samples[0] : 0.0f);
    sample = a + (b - a) * f;
    v.position += c.step;
    return true;
}

void SoundMix::Render(float* out, int frames) {
    // The share of the gap to full gain closed in each frame; after kReleaseSeconds about 37% of
    // the gap is left.
    const float release =
        1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, outputRate_))));
    for (int f = 0; f < frames; ++f) {
        float sum = 0, s = 0;
        if (music_.handle >= 0 && Next(music_, true, s))
            sum += s * std::clamp(musicVolume_, 0.0f, 1.0f) * kMusicHeadroom;
        for (Voice& v : voices_) {
            if (v.handle < 0) continue;
            // A finished voice is only marked here, since erasing would upset the loop over
            // voices_; erase_if drops it after the last frame.
            if (Next(v, false, s))
                sum += s * v.volume * kEffectHeadroom;
            else
                v.handle = -1;
        }
        // Instant attack: the gain never lets a sample past the ceiling; a slow release brings
        // it back so that a blast does not pump.
        const float peak = std::fabs(sum);
        // A sum of 1.78 brings the gain down to 0.89 / 1.78 = 0.5 within the same frame.
        const float most = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = std::min(most, gain_ + (1.0f - gain_) * release);
        const float y = std::clamp(sum * gain_, -kCeiling, kCeiling);
        out[2 * f] = y;
        out[2 * f + 1] = y;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.handle < 0; });
}

void SoundMix::Render(int16_t* out, int frames) {
    scratch_.resize(static_cast<size_t>(frames) * 2);
    Render(scratch_.data(), frames);
    // The ceiling bounds the product at about 29163, which fits an int16_t.
    for (size_t i = 0; i < scratch_.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(scratch_[i] * 32767.0f));
}

}  // namespace cf
