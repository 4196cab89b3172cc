#pragma once
// Music and sound effects by name. One music track plays at a time and tracks change with a
// short cross-fade on real time (so it goes on while a page freezes the game); a sound name
// stands for a set of interchangeable clips of which one is picked at random, and the same name
// is not started twice within a short window, so a cascade that destroys twenty chips plays one
// crush, not twenty. The player can mute the music; the choice is kept under "Mute".
//
// Every effect fired is also written to the world's sound journal, so that headless tests can
// check which sounds a rule played (the journal lists every call, the window's filtering aside).

#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/render.h"

namespace cf {

struct SoundJournal {
    std::vector<std::pair<long long, std::string>> shots;  // frame, sound name
    bool Played(const std::string& name) const {
        for (auto& s : shots)
            if (s.second == name) return true;
        return false;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& s : shots)
            if (s.second == name) ++n;
        return n;
    }
};

class AudioAssistant : public Component {
  public:
    struct MusicTrack {
        std::string name;
        AudioClipRef track;
    };
    struct Sound {
        std::string name;
        std::vector<AudioClipRef> clips;
    };

    static AudioAssistant* main();

    Ref<AudioSource> music;  // the first audio source on the object
    Ref<AudioSource> sfx;    // the second
    float musicVolume = 1;
    std::vector<MusicTrack> tracks;  // from the sound bank when left empty
    std::vector<Sound> sounds;
    // Sound names started in the current window, and the window's length.
    static std::vector<std::string>& mixBuffer();
    static float& mixBufferClearDelay();
    bool mute = false;
    std::string currentTrack;

    // Fires the named sound effect.
    static void Shot(const std::string& name);
    // Switches the music to the track of that name; the empty name fades the music out.
    void PlayMusic(const std::string& trackName);
    // Toggles music muting and keeps the choice.
    void MuteButton();
    const Sound* GetSoundByName(const std::string& name) const;

    static constexpr float kFadeSeconds = 0.3f;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Routine ClearMixBuffer();
    Routine CrossFade(AudioClipRef clip);
};

// Lets animations fire a sound by name: the message "SoundShot" with the name, or SoundShot().
class AudioEvent : public Component {
  public:
    void SoundShot(const std::string& name) { AudioAssistant::Shot(name); }
    bool OnMessage(std::string_view name, const std::any& arg) override;
};

// On a button: every click ("OnClick" message on its object) fires "UIButton".
class ButtonSound : public Component {
  public:
    bool OnMessage(std::string_view name, const std::any& arg) override;
};

// Shows the mute state on a sprite: `off` while the music is muted, `on` otherwise.
class MuteIcon : public Component {
  public:
    struct Look {
        Shape shape = Shape::Circle;
        Color color = Color::white();
        Glyph glyph = Glyph::None;
        Color glyphColor = Color::white();
    };
    Ref<SpriteRenderer> image;  // the sprite on the same object when not set
    Look on, off;

    void Configure(const Props& p) override;
    void UpdateIcon();

  protected:
    void Start() override { UpdateIcon(); }
};

}  // namespace cf
