#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace cf::sdl {

namespace {
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio::MixerAudio(Log* log) : log_(log) {
    if (TryOpen()) return;
    const std::string why = Mix_GetError();
    // No sound card: SDL's dummy driver keeps the timing of music and effects without output.
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (TryOpen()) {
        dummy_ = true;
        Warn("no audio device (" + why + "); the game runs silently");
        return;
    }
    Warn("no audio at all (" + why + "); the game runs silently");
}

bool MixerAudio::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlAudio_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(24);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    dummy_ = driver && std::string(driver) == "dummy";
    return true;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (Mix_Chunk* c : chunks_)
        Mix_FreeChunk(c);
    for (Mix_Music* m : tracks_)
        Mix_FreeMusic(m);
    if (open_) Mix_CloseAudio();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Warn(const std::string& text) {
    if (log_) log_->Warning("audio", text);
}

int MixerAudio::LoadEffect(const std::string& path) {
    if (!open_) return -1;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        Warn("cannot load the sound '" + path + "': " + Mix_GetError());
        return -1;
    }
    chunks_.push_back(c);
    return static_cast<int>(chunks_.size()) - 1;
}

int MixerAudio::LoadMusic(const std::string& path) {
    if (!open_) return -1;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        Warn("cannot load the music '" + path + "': " + Mix_GetError());
        return -1;
    }
    tracks_.push_back(m);
    return static_cast<int>(tracks_.size()) - 1;
}

void MixerAudio::PlayEffect(int handle, float volume) {
    if (!open_ || handle < 0 || handle >= static_cast<int>(chunks_.size())) return;
    const int channel = Mix_PlayChannel(-1, chunks_[static_cast<size_t>(handle)], 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudio::PlayMusic(int handle, float volume) {
    if (!open_ || handle < 0 || handle >= static_cast<int>(tracks_.size())) return;
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(tracks_[static_cast<size_t>(handle)], -1);
}

void MixerAudio::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(MixVolume(volume));
}

void MixerAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
}

}  // namespace cf::sdl
