#pragma once
// The audio device: SDL_mixer opens it, and the game's own SoundMix renders effects and the
// looping music into it (with headroom and a limiter, so no combination clips). Without a sound
// card it falls back to SDL's dummy driver, and failing that the game runs silently; either way
// it says so once in the log.

#include <SDL_mixer.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/alsa_quiet.h"
#include "platform/sound_mix.h"

namespace cf {
class Log;
}

namespace cf::sdl {

class MixerAudio final : public AudioDevice {
  public:
    // Opens the device; never throws: a machine without sound gets a silent device.
    explicit MixerAudio(Log* log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int LoadEffect(const std::string& path) override;
    int LoadMusic(const std::string& path) override;
    void PlayEffect(int handle, float volume) override;
    void PlayMusic(int handle, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    bool audible() const override { return open_ && !dummy_; }
    bool open() const { return open_; }
    bool musicPlaying();
    float musicVolume();

  private:
    bool TryOpen();
    void Warn(const std::string& text);
    // A sound file as a mono clip of the mix; -1 with a warning when it cannot be read.
    int Load(const std::string& path, const char* what);
    static void Fill(void* self, Uint8* stream, int bytes);

    AlsaQuiet alsaQuiet_;  // first: the sound card is looked for as the audio opens
    Log* log_;
    bool sdlAudio_ = false;
    bool open_ = false;
    bool dummy_ = false;
    std::mutex mixLock_;  // the audio thread renders while the frame thread starts sounds
    std::unique_ptr<SoundMix> mix_;
    std::vector<int> effects_;  // handles of the mix by effect handle
    std::vector<int> tracks_;   // and by music handle
};

}  // namespace cf::sdl
