#pragma once
// The audio device on SDL_mixer: effects on mixing channels, one streamed music track. Without a
// sound card it falls back to SDL's dummy driver, and failing that the game runs silently; either
// way it says so once in the log.

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/alsa_quiet.h"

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

  private:
    bool TryOpen();
    void Warn(const std::string& text);

    AlsaQuiet alsaQuiet_;  // first: the sound card is looked for as the audio opens
    Log* log_;
    bool sdlAudio_ = false;
    bool open_ = false;
    bool dummy_ = false;
    std::vector<Mix_Chunk*> chunks_;
    std::vector<Mix_Music*> tracks_;
};

}  // namespace cf::sdl
