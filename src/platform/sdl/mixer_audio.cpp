/*
 * Plays sound by letting SDL_mixer call back for samples that a SoundMix renders. The constructor
 * opens the device through TryOpen, which hooks Fill into SDL's audio thread. Loading turns a WAV
 * file into mono floats, adds them to the mix and returns an index into effects_ or tracks_, which
 * the play calls translate back into the mix's handle. Once the hook is set, calls on mix_ take
 * mixLock_. While open_ is false, loads return -1 and playing does nothing.
 */
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace cf::sdl {

namespace {
constexpr int kRate = 44100;
}  // namespace

MixerAudio::MixerAudio(Log* log) : log_(log) {
    if (TryOpen()) return;
    const std::string why = Mix_GetError();
    // No sound card: SDL's dummy driver keeps the timing of music and effects without output.
    if (sdlAudio_) {
        // SDL reads the driver hint as the audio subsystem starts, so it has to be shut down
        // before the second attempt.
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
    // Set before the device opens: if that fails, the constructor or destructor still knows to
    // quit the subsystem.
    sdlAudio_ = true;
    // Exactly this format (SDL converts for the card), so the mix writes it directly.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) return false;
    Mix_AllocateChannels(0);
    mix_ = std::make_unique<SoundMix>(kRate);
    // The mix has to exist by now, as the audio thread may call Fill as soon as the hook is set.
    Mix_HookMusic(&MixerAudio::Fill, this);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    dummy_ = driver && std::string(driver) == "dummy";
    return true;
}

void MixerAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    std::lock_guard<std::mutex> lock(audio->mixLock_);
    // A frame is two 16-bit samples, 4 bytes: 4096 bytes ask for 1024 frames.
    audio->mix_->Render(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

MixerAudio::~MixerAudio() {
    if (open_) {
        // Unhooked first, so that the audio thread no longer reaches mix_ when the members are
        // destroyed.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Warn(const std::string& text) {
    if (log_) log_->Warning("audio", text);
}

int MixerAudio::Load(const std::string& path, const char* what) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        Warn(std::string("cannot load the ") + what + " '" + path + "': " + SDL_GetError());
        return -1;
    }
    SDL_AudioCVT cvt;
    // Mono floats at the file's own rate: nothing is resampled here, and the mix is told the rate.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, wav.freq) <
        0) {
        SDL_FreeWAV(buffer);
        Warn(std::string("cannot read the ") + what + " '" + path + "': " + SDL_GetError());
        return -1;
    }
    // SDL converts in place, so the buffer needs room to grow: 1000 bytes of 16-bit mono become
    // 2000 bytes, or 500 floats.
    std::vector<Uint8> data(static_cast<size_t>(length) *
                            static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(buffer, buffer + length, data.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = data.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Warn(std::string("cannot read the ") + what + " '" + path + "': " + SDL_GetError());
        return -1;
    }
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), data.data(), samples.size() * sizeof(float));
    std::lock_guard<std::mutex> lock(mixLock_);
    return mix_->Add(std::move(samples), wav.freq);
}

int MixerAudio::LoadEffect(const std::string& path) {
    if (!open_) return -1;
    const int handle = Load(path, "sound");
    if (handle < 0) return -1;
    effects_.push_back(handle);
    return static_cast<int>(effects_.size()) - 1;
}

int MixerAudio::LoadMusic(const std::string& path) {
    if (!open_) return -1;
    const int handle = Load(path, "music");
    if (handle < 0) return -1;
    tracks_.push_back(handle);
    return static_cast<int>(tracks_.size()) - 1;
}

void MixerAudio::PlayEffect(int handle, float volume) {
    // A -1 from a failed load ends here, before the cast to size_t would make it huge.
    if (!open_ || handle < 0 || handle >= static_cast<int>(effects_.size())) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mix_->PlayEffect(effects_[static_cast<size_t>(handle)], volume);
}

void MixerAudio::PlayMusic(int handle, float volume) {
    if (!open_ || handle < 0 || handle >= static_cast<int>(tracks_.size())) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mix_->PlayMusic(tracks_[static_cast<size_t>(handle)], volume);
}

void MixerAudio::SetMusicVolume(float volume) {
    if (!open_) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mix_->SetMusicVolume(volume);
}

void MixerAudio::StopMusic() {
    if (!open_) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mix_->StopMusic();
}

bool MixerAudio::musicPlaying() {
    if (!open_) return false;
    std::lock_guard<std::mutex> lock(mixLock_);
    return mix_->musicPlaying();
}

float MixerAudio::musicVolume() {
    if (!open_) return 0;
    std::lock_guard<std::mutex> lock(mixLock_);
    return mix_->musicVolume();
}

}  // namespace cf::sdl
