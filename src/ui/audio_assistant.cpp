/*
 * Shot is static and reaches the player through a record kept by the world, which holds the
 * current AudioAssistant, the names started in the present window and the window's length. Awake
 * registers the component there, settles its two audio sources and starts the routine that empties
 * the name list. PlayMusic starts a routine that turns the old clip down, swaps it and turns the
 * new one up, and MuteButton takes the same path. AudioEvent and ButtonSound turn object messages
 * into Shot calls, and MuteIcon draws the mute flag whenever UpdateIcon is called.
 */
#include "ui/audio_assistant.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"
#include "ui/sound_bank.h"

namespace cf {

namespace {
struct AudioStatics {
    Ref<AudioAssistant> main;
    std::vector<std::string> mixBuffer;
    float mixBufferClearDelay = 0.05f;
};
AudioStatics& Statics() {
    return World::Current().Get<AudioStatics>();
}
}  // namespace

AudioAssistant* AudioAssistant::main() {
    return Statics().main.get();
}
std::vector<std::string>& AudioAssistant::mixBuffer() {
    return Statics().mixBuffer;
}
float& AudioAssistant::mixBufferClearDelay() {
    return Statics().mixBufferClearDelay;
}

void AudioAssistant::Awake() {
    Statics().main = this;
    auto sources = gameObject().GetComponents<AudioSource>();
    // Music and effects need separate sources, because the fade changes the volume of the whole
    // music source.
    while (sources.size() < 2)
        sources.push_back(&gameObject().AddComponent<AudioSource>());
    music = sources[0];
    sfx = sources[1];
    music->music = true;
    // The bank is read only when both lists are empty; with either one filled in, the other list
    // and musicVolume stay as they are.
    if (tracks.empty() && sounds.empty()) {
        const SoundBank& bank = SoundBank::Of(world());
        musicVolume = bank.musicVolume;
        for (const auto& t : bank.tracks)
            tracks.push_back({t.name, t.clip});
        for (const auto& s : bank.sounds)
            sounds.push_back({s.name, s.clips});
    }
    StartRoutine(ClearMixBuffer());
    mute = world().prefs().GetInt("Mute", 0) == 1;
}

void AudioAssistant::OnDestroy() {
    // Goes through this component's own world, not the current one, and clears the entry only if a
    // later AudioAssistant has not taken it over.
    auto& st = world().Get<AudioStatics>();
    if (st.main == this) st.main.reset();
}

// Windows follow one another and are not measured from each sound. At 60 frames a second the list
// is emptied every third frame, so a name started just before that can start again a frame later.
Routine AudioAssistant::ClearMixBuffer() {
    float timer = 0;
    while (true) {
        co_await NextFrame();
        timer += Time::unscaledDeltaTime();
        // A hair of tolerance, so that three frames of 1/60 s make a window of 0.05 s.
        if (timer >= mixBufferClearDelay() - 1e-6f) {
            mixBuffer().clear();
            timer = 0;
        }
    }
}

// The mute flag is not consulted here, so effects go on while the music is off.
void AudioAssistant::Shot(const std::string& name) {
    World& w = World::Current();
    w.Get<SoundJournal>().shots.emplace_back(w.clock().frameCount, name);
    AudioAssistant* self = main();
    if (!self) return;
    const Sound* sound = self->GetSoundByName(name);
    if (!sound) return;
    auto& buffer = mixBuffer();
    if (std::find(buffer.begin(), buffer.end(), name) != buffer.end()) return;
    if (sound->clips.empty()) return;
    buffer.push_back(name);
    // Which clip of a set plays is looks only: it never moves the game's random source.
    const int last = static_cast<int>(sound->clips.size()) - 1;
    const auto& clip = sound->clips[static_cast<size_t>(w.fxRandom().Range(0, last))];
    if (self->sfx) self->sfx->PlayOneShot(clip);
}

const AudioAssistant::Sound* AudioAssistant::GetSoundByName(const std::string& name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

// The empty name leaves currentTrack alone, which lets MuteButton bring the same track back later.
void AudioAssistant::PlayMusic(const std::string& trackName) {
    if (!trackName.empty()) currentTrack = trackName;
    AudioClipRef clip;
    for (const MusicTrack& t : tracks)
        if (t.name == trackName) clip = t.track;
    StartRoutine(CrossFade(clip));
}

Routine AudioAssistant::CrossFade(AudioClipRef clip) {
    if (!music) co_return;
    if (music->clip) {
        for (float t = kFadeSeconds; t > 0; t -= Time::unscaledDeltaTime()) {
            music->SetVolume(t / kFadeSeconds * musicVolume);
            co_await NextFrame();
            // The source may be destroyed while the routine waits, so it is tested again after
            // each wait.
            if (!music) co_return;
        }
    }
    // Must be worked out before the assignment below, which makes the two equal.
    const bool changed = music->clip != clip;
    music->clip = clip;
    // While muted, a chosen clip is still put on the source but not played. Unmuting then finds
    // the clip unchanged, which is why the start below also tests isPlaying.
    if (!clip || mute) {
        music->Stop();
        co_return;
    }
    if (!music->isPlaying() || changed) music->Play();
    for (float t = 0; t < kFadeSeconds; t += Time::unscaledDeltaTime()) {
        music->SetVolume(t / kFadeSeconds * musicVolume);
        co_await NextFrame();
        if (!music) co_return;
    }
    // The loop ends once t reaches the full length, so its last step falls short of musicVolume;
    // this sets it exactly.
    music->SetVolume(musicVolume);
}

void AudioAssistant::MuteButton() {
    // Flipped before PlayMusic, since CrossFade reads the flag to decide whether to play.
    mute = !mute;
    world().prefs().SetInt("Mute", mute ? 1 : 0);
    world().prefs().TrySave(world().log(), "Audio", "the mute switch");
    PlayMusic(mute ? std::string() : currentTrack);
}

bool AudioEvent::OnMessage(std::string_view name, const std::any& arg) {
    if (name != "SoundShot") return false;
    if (const auto* s = std::any_cast<std::string>(&arg)) SoundShot(*s);
    return true;
}

bool ButtonSound::OnMessage(std::string_view name, const std::any&) {
    if (name != "OnClick") return false;
    AudioAssistant::Shot("UIButton");
    return false;  // the click is the button's; others on the object may answer it too
}

void MuteIcon::Configure(const Props& p) {
    p.CheckKnown({"on", "off", "comment"});
    // The present values serve as defaults, so a page can change one colour and keep the rest of
    // the look.
    auto look = [&](const char* key, Look& into) {
        if (!p.Has(key)) return;
        const Props l = p.Child(key);
        l.CheckKnown({"shape", "color", "glyph", "glyphColor"});
        const std::string shape = l.String("shape", ShapeName(into.shape));
        if (!ParseShape(shape, into.shape)) l.Fail("shape", "unknown shape '" + shape + "'");
        const std::string glyph = l.String("glyph", GlyphName(into.glyph));
        if (!ParseGlyph(glyph, into.glyph)) l.Fail("glyph", "unknown glyph '" + glyph + "'");
        into.color = l.Colour("color", into.color);
        into.glyphColor = l.Colour("glyphColor", into.glyphColor);
    };
    look("on", on);
    look("off", off);
}

void MuteIcon::UpdateIcon() {
    if (!image) image = GetComponent<SpriteRenderer>();
    if (!image) return;
    const Look& l = Require(AudioAssistant::main(), "AudioAssistant").mute ? off : on;
    image->SetShape(l.shape);
    image->SetColor(l.color);
    image->SetGlyph(l.glyph);
    image->SetGlyphColor(l.glyphColor);
}

}  // namespace cf
