/*
 * Prepares sound, the board camera and the visual effects for a world. Registration ties component
 * classes to their names. Loading and checking both parse the sound bank, but the first throws on
 * an error while the second only fills a report. The scene step then builds the audio and camera
 * objects and connects the pages' music to them.
 */
#include "ui/presentation_setup.h"

#include <filesystem>

#include "platform/camera.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "ui/animation_speed.h"
#include "ui/audio_assistant.h"
#include "ui/camera_shake.h"
#include "ui/chip_animation_event.h"
#include "ui/field_background.h"
#include "ui/game_camera.h"
#include "ui/landing_bump.h"
#include "ui/linear_animatior.h"
#include "ui/particle_effect.h"
#include "ui/ping_pong_animator.h"
#include "ui/screen_area.h"
#include "ui/set_sorting_layer.h"
#include "ui/sound_bank.h"
#include "ui/ui_assistant.h"

namespace cf {

namespace fs = std::filesystem;

// CameraShake is not in this list; the scene step below adds it directly by its type.
void RegisterPresentationTypes(World& world) {
    auto& types = world.componentTypes();
    types.Register<AudioSource>("AudioSource");
    types.Register<AudioAssistant>("AudioAssistant");
    types.Register<AudioEvent>("AudioEvent");
    types.Register<ButtonSound>("ButtonSound");
    types.Register<MuteIcon>("MuteIcon");
    types.Register<GameCamera>("GameCamera");
    types.Register<BoardArea>("BoardArea");
    types.Register<MapArea>("MapArea");
    types.Register<ParticleEffect>("ParticleEffect");
    types.Register<PingPongAnimator>("PingPongAnimator");
    types.Register<LinearAnimatior>("LinearAnimatior");
    types.Register<AnimationSpeed>("AnimationSpeed");
    types.Register<SetSortingLayer>("SetSortingLayer");
    types.Register<FieldBackground>("FieldBackground");
    types.Register<ChipAnimationEvent>("ChipAnimationEvent");
    types.Register<LandingBump>("LandingBump");
}

void LoadPresentationData(World& world, const std::string& dataDir) {
    std::error_code ec;
    // With an error code passed in, exists returns false instead of throwing, so a path that
    // cannot be examined is treated like a missing file.
    if (!fs::exists(dataDir + "/sounds.json", ec)) return;  // a test's data folder: silence
    std::vector<std::string> errors, warnings;
    SoundBank bank = ParseSoundBank(dataDir, false, errors, warnings);
    // Thrown before the bank is stored, so a failed load leaves the world's bank as it was. Only
    // the first error is carried, and warnings are not passed on.
    if (!errors.empty()) throw DataError(errors.front());
    SoundBank::Of(world) = std::move(bank);
}

void CheckPresentationData(World& world, const std::string& dataDir, DataReport& report) {
    (void)world;
    std::error_code ec;
    if (!fs::exists(dataDir + "/sounds.json", ec)) {
        report.warnings.push_back(dataDir + "/sounds.json: missing; the game plays no sound");
        return;
    }
    // The parsed bank is dropped; only its messages are wanted here.
    ParseSoundBank(dataDir, true, report.errors, report.warnings);
}

void AddPresentationToGameScene(World& world, SceneObject& root) {
    SceneObject& audio = world.CreateObject("Audio", &root);
    // Both sources sit on one object, and only the first is marked as music.
    audio.AddComponent<AudioSource>().music = true;
    audio.AddComponent<AudioSource>();
    AudioAssistant& assistant = audio.AddComponent<AudioAssistant>();
    // Pages switch the music through this link; "now playing" is the track the pages asked
    // for, muted or not, so that a page with the same soundtrack never restarts it.
    auto& link = UIAssistant::music();
    // The callbacks outlive this call, so they hold a Ref they can test: once the assistant is
    // gone, playing gives an empty name and play does nothing.
    Ref<AudioAssistant> ref(&assistant);
    link.playing = [ref] { return ref ? ref->currentTrack : std::string(); };
    link.play = [ref](const std::string& track) {
        if (ref) ref->PlayMusic(track);
    };

    SceneObject& camera = world.CreateObject("BoardCamera", &root);
    camera.tag = "MainCamera";
    camera.SetPosition(GameCamera::kParkedPosition);
    Camera& cam = camera.AddComponent<Camera>();
    cam.SetBackground({0.16f, 0.11f, 0.22f, 1});
    camera.AddComponent<GameCamera>();
    camera.AddComponent<CameraShake>();
    // A child of the camera, so the background moves along with it.
    world.CreateObject("FieldBackground", &camera).AddComponent<FieldBackground>();
}

}  // namespace cf
