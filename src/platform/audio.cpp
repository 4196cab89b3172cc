/*
 * Keeps one sound device per world and plays audio sources through it. The device, the loaded
 * handles and the owner of the music channel sit in one object fetched from the world. Playing
 * turns a clip into a handle, loading the file on first use, and hands it to the device. The music
 * channel is shared, so a source adjusts it only as its recorded owner, and stops it as owner or
 * once the owner is gone.
 */
#include "platform/audio.h"

#include <algorithm>
#include <map>

#include "platform/world.h"

namespace cf {

namespace {

struct AudioStatics {
    std::unique_ptr<AudioDevice> device;
    // Handles by device and path, so that every file is loaded once per device.
    std::map<std::pair<const AudioDevice*, std::string>, int> handles;
    Ref<AudioSource> musicOwner;  // the source that started the current track
};

AudioStatics& Statics(World& w) {
    auto& s = w.Get<AudioStatics>();
    if (!s.device) s.device = std::make_unique<NullAudio>();
    return s;
}

int Handle(World& w, const AudioClip& c) {
    auto& s = Statics(w);
    auto key = std::make_pair(static_cast<const AudioDevice*>(s.device.get()), c.path);
    auto it = s.handles.find(key);
    if (it != s.handles.end()) return it->second;
    int h = c.music ? s.device->LoadMusic(c.path) : s.device->LoadEffect(c.path);
    // A failed load is stored as well, so a file that cannot be read is not tried again at each
    // play.
    s.handles.emplace(std::move(key), h);
    return h;
}

}  // namespace

int NullAudio::Load(const std::string& path) {
    loaded.push_back(path);
    return static_cast<int>(loaded.size()) - 1;
}

void NullAudio::PlayEffect(int handle, float) {
    if (handle >= 0 && handle < static_cast<int>(loaded.size()))
        effects.push_back(loaded[static_cast<size_t>(handle)]);
}

void NullAudio::PlayMusic(int handle, float volume) {
    if (handle < 0 || handle >= static_cast<int>(loaded.size())) return;
    music = loaded[static_cast<size_t>(handle)];
    musicPlaying = true;
    musicVolume = volume;
}

AudioDevice& AudioOf(World& world) {
    return *Statics(world).device;
}

void SetAudio(World& world, std::unique_ptr<AudioDevice> device) {
    auto& s = Statics(world);
    // Handles belong to the device that gave them out, and a later device could get the same
    // address, so the old entries must go.
    s.handles.clear();
    s.device = device ? std::move(device) : std::make_unique<NullAudio>();
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    auto& s = Statics(world());
    if (music && playing_ && s.musicOwner == this) s.device->SetMusicVolume(volume_);
}

void AudioSource::Play() {
    if (!clip) return;
    auto& s = Statics(world());
    const int h = Handle(world(), *clip);
    if (music) {
        if (h >= 0) s.device->PlayMusic(h, volume_);
        // The previous owner is not told and still counts itself as playing; this record is what
        // keeps its SetVolume and Stop off the new track.
        s.musicOwner = this;
        playing_ = true;
    } else if (h >= 0) {
        s.device->PlayEffect(h, volume_);
    }
}

void AudioSource::Stop() {
    auto& s = Statics(world());
    // An owner that reads as gone was this source, being destroyed.
    if (music && playing_ && (s.musicOwner == this || !s.musicOwner)) {
        s.device->StopMusic();
        s.musicOwner.reset();
    }
    playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) return;
    const int h = Handle(world(), *c);
    if (h >= 0)
        Statics(world()).device->PlayEffect(h, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

}  // namespace cf
