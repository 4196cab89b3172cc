#pragma once
// Sound output of one world. Clips are files under the data folder, loaded by the device the
// first time they play; audio sources play them: a music source streams one looping track on
// the device's music channel, an effect source fires clips that overlap each other.
//
// The device is the platform's: SDL_mixer in the window, NullAudio (silent, but it keeps a
// record of what it was asked to play, for tests) everywhere else.

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class World;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // A handle for the file, or -1 when it cannot be read (the device logs why, once).
    virtual int LoadEffect(const std::string& path) = 0;
    virtual int LoadMusic(const std::string& path) = 0;
    virtual void PlayEffect(int handle, float volume) = 0;
    // Starts a track, looping; replaces the one that plays.
    virtual void PlayMusic(int handle, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    // False for a device that makes no sound.
    virtual bool audible() const = 0;
};

// Makes no sound and keeps a record of every request.
class NullAudio final : public AudioDevice {
  public:
    int LoadEffect(const std::string& path) override { return Load(path); }
    int LoadMusic(const std::string& path) override { return Load(path); }
    void PlayEffect(int handle, float volume) override;
    void PlayMusic(int handle, float volume) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void StopMusic() override { musicPlaying = false; }
    bool audible() const override { return false; }

    // The record.
    std::vector<std::string> loaded;   // paths, by handle
    std::vector<std::string> effects;  // paths of the effects played, in order
    std::string music;                 // path of the last track started
    bool musicPlaying = false;
    float musicVolume = 0;

  private:
    int Load(const std::string& path);
};

// The world's device; a NullAudio until a backend installs another.
AudioDevice& AudioOf(World& world);
void SetAudio(World& world, std::unique_ptr<AudioDevice> device);

// A sound file; the device loads it on first use.
struct AudioClip {
    std::string name;
    std::string path;
    bool music = false;  // streamed on the music channel
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A player on an object. A music source plays its clip on the music channel (there is one; a
// second music source playing takes it over); an effect source fires clips once each.
class AudioSource : public Component {
  public:
    AudioClipRef clip;
    bool music = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool isPlaying() const { return playing_; }
    void Play();
    void Stop();
    // Fires `c` once, over whatever this source already plays.
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);

  protected:
    // A music source that goes away takes its track with it.
    void OnDestroy() override { Stop(); }

  private:
    float volume_ = 1;
    bool playing_ = false;
};

}  // namespace cf
