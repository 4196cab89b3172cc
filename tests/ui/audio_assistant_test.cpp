/*
 * Plays sounds and music through the assistant in a test world and compares what the NullAudio
 * device and the SoundJournal recorded. The journal notes the names asked for, the device what was
 * really played, so a test can tell a sound held back from one never requested. The last two tests
 * need no world: they run ParseSoundBank on the game's data and on a faulty file.
 */
#include "ui/audio_assistant.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio.h"
#include "support/test_world.h"
#include "ui/sound_bank.h"

namespace cf {
namespace {

// The path fills both text fields, so a test can recognise the clip by the name the device
// recorded.
AudioClipRef Clip(const std::string& path, bool music = false) {
    return std::make_shared<AudioClip>(AudioClip{path, path, music});
}

class AudioAssistantTest : public test::WorldTest {
  protected:
    AudioAssistantTest() {
        auto dev = std::make_unique<NullAudio>();
        // The world takes over the device, so this pointer is kept only for looking at it and
        // holds no longer than the world does.
        device = dev.get();
        SetAudio(world(), std::move(dev));
    }
    AudioAssistant& Make() {
        auto& o = world().CreateObject("Audio");
        o.AddComponent<AudioSource>().music = true;
        o.AddComponent<AudioSource>();
        auto& a = o.AddComponent<AudioAssistant>();
        // The data covers the special cases: a set with two clips, a set with none, and a track
        // name given twice, where the later entry should win.
        a.sounds = {{"ChipCrush", {Clip("crush1"), Clip("crush2")}}, {"Empty", {}}};
        a.tracks = {{"Map", Clip("map", true)},
                    {"Field", Clip("old", true)},
                    {"Field", Clip("field", true)}};
        return a;
    }
    NullAudio* device = nullptr;
};

TEST_F(AudioAssistantTest, OneSoundPerNamePerWindow) {
    Make();
    for (int i = 0; i < 20; ++i)
        AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(device->effects.size(), 1u) << "twenty crushes in one frame play one clip";
    EXPECT_EQ(world().Get<SoundJournal>().Count("ChipCrush"), 20) << "the journal hears every call";

    // Two frames of 1/60 s fall short of the window and the third ends it, so the next shot is
    // heard again.
    Frames(2);  // 0.033 s: still inside the window
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(device->effects.size(), 1u);
    Frames(1);  // 0.05 s
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(device->effects.size(), 2u);
    for (const auto& e : device->effects)
        EXPECT_TRUE(e == "crush1" || e == "crush2");

    // Unknown names and sets without clips are silent and leave the window alone.
    AudioAssistant::Shot("NoSuchSound");
    AudioAssistant::Shot("Empty");
    // Only the shot that opened the current window is listed; the two silent names were not added.
    EXPECT_EQ(AudioAssistant::mixBuffer(), std::vector<std::string>{"ChipCrush"});
    EXPECT_EQ(device->effects.size(), 2u);
}

TEST_F(AudioAssistantTest, PickingAClipNeverMovesTheGamesRandomSource) {
    Make();
    // The number is drawn from a temporary copy, so looking at it does not advance the world's own
    // source. If Shot had used that source, the second look would give another number.
    const uint32_t before = Random(world().random()).NextU32();
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(Random(world().random()).NextU32(), before);
}

// Make is not called here, so the world has a device but no assistant to use it.
TEST_F(AudioAssistantTest, ShotWithoutAnAssistantOnlyWritesTheJournal) {
    AudioAssistant::Shot("ChipCrush");
    EXPECT_TRUE(world().Get<SoundJournal>().Played("ChipCrush"));
    EXPECT_TRUE(device->effects.empty());
}

TEST_F(AudioAssistantTest, TracksCrossFadeOnRealTime) {
    auto& a = Make();
    a.musicVolume = 0.8f;
    world().clock().timeScale = 0;  // a page froze the game: the music still changes
    a.PlayMusic("Map");
    Seconds(0.35f);
    EXPECT_EQ(device->music, "map");
    EXPECT_TRUE(device->musicPlaying);
    EXPECT_FLOAT_EQ(device->musicVolume, 0.8f);

    // A change fades out over 0.3 s and then in over 0.3 s. After 0.15 s the old track is at half
    // of 0.8, which is 0.4. At 0.35 s the new one has had only 0.05 s to rise, and by 0.65 s it is
    // back at 0.8.
    a.PlayMusic("Field");
    Seconds(0.15f);
    EXPECT_EQ(device->music, "map") << "fading out first";
    EXPECT_NEAR(device->musicVolume, 0.4f, 0.03f);
    Seconds(0.2f);
    EXPECT_EQ(device->music, "field") << "the last track of a name";
    EXPECT_LT(device->musicVolume, 0.4f) << "then fading in";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(device->musicVolume, 0.8f);
    EXPECT_EQ(a.currentTrack, "Field");

    a.PlayMusic("Nothing");  // no such track: the music fades out and stops
    Seconds(0.4f);
    EXPECT_FALSE(device->musicPlaying);
}

TEST_F(AudioAssistantTest, MuteIsKeptAndResumesTheRightTrack) {
    auto& a = Make();
    a.PlayMusic("Map");
    Seconds(0.4f);
    a.MuteButton();
    // No frame has run since the button, so the setting has to be written by the call itself and
    // not by a later update.
    EXPECT_EQ(prefs().GetInt("Mute"), 1);
    EXPECT_GE(prefs().saves, 1) << "the choice is flushed at once";
    Seconds(0.2f);
    EXPECT_TRUE(device->musicPlaying) << "fading out over 0.3 s";
    Seconds(0.2f);
    EXPECT_FALSE(device->musicPlaying);
    EXPECT_EQ(a.currentTrack, "Map");

    // After a restart the game starts muted; pages still set the track, silently.
    world().DestroyImmediate(&a.gameObject());
    auto& b = Make();
    // Again no frame has run, so the new assistant must read the setting as soon as it is added.
    EXPECT_TRUE(b.mute);
    b.PlayMusic("Field");
    Seconds(0.5f);
    EXPECT_FALSE(device->musicPlaying);
    // Unmuting has to start the track chosen during the silence, not the one that played before
    // it.
    b.MuteButton();
    Seconds(0.5f);
    EXPECT_TRUE(device->musicPlaying);
    EXPECT_EQ(device->music, "field");
    EXPECT_EQ(prefs().GetInt("Mute"), 0);
}

TEST_F(AudioAssistantTest, AnimationEventsAndButtonsFireByName) {
    Make();
    auto& o = world().CreateObject("Button");
    o.AddComponent<ButtonSound>();
    o.AddComponent<AudioEvent>();
    o.SendMessage("OnClick");
    o.SendMessage("SoundShot", std::string("ChipCrush"));
    // The journal is checked because Make gives UIButton no clips, so the device would have
    // nothing to show for it.
    const auto& j = world().Get<SoundJournal>();
    EXPECT_TRUE(j.Played("UIButton"));
    EXPECT_TRUE(j.Played("ChipCrush"));
}

TEST(SoundBankTest, TheGamesDataNamesEverySoundAndItsFilesExist) {
    std::vector<std::string> errors, warnings;
    SoundBank bank = ParseSoundBank(CHIPFALL_SOURCE_DATA_DIR, true, errors, warnings);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (const char* track : {"Map", "Field", "Win", "Lose"}) {
        bool found = false;
        for (const auto& t : bank.tracks)
            found = found || t.name == track;
        EXPECT_TRUE(found) << track;
    }
}

TEST(SoundBankTest, FileNamesStayInsideTheSoundsFolder) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("chipfall_sound_bank_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the text is on disk before the parser opens the
        // file.
        std::ofstream f(dir / "sounds.json");
        // Four faults are planted: a track path that leaves the folder, a clip that does not
        // exist, a number in place of a clip name, and an unknown field. The unknown field is
        // expected first although it stands last.
        f << R"({"tracks": [{"name": "Map", "file": "../../etc/passwd"}],
                 "sounds": [{"name": "UIButton", "clips": ["missing.wav", 3]}], "volume": 1})";
    }
    std::vector<std::string> errors, warnings;
    ParseSoundBank(dir.string(), true, errors, warnings);
    // The folder goes before the checks, as a failed ASSERT returns at once and would leave it
    // behind.
    std::filesystem::remove_all(dir);
    // This one is an ASSERT because the lines below index the list up to 3.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("unknown field 'volume'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("inside sounds/"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("missing.wav"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("inside sounds/"), std::string::npos) << errors[3];
    EXPECT_FALSE(warnings.empty()) << "sounds the game fires without a set are listed";
}

}  // namespace
}  // namespace cf
