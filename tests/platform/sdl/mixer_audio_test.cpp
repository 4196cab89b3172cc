#include "platform/sdl/mixer_audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.h"
#include "support/test_world.h"

namespace cf {
namespace {

// Tests run with SDL_AUDIODRIVER=dummy: the device opens, makes no sound, and plays what it is
// given without complaint; files it cannot read are reported once each and stay silent.
TEST(MixerAudioTest, PlaysTheGamesClipsAndReportsUnreadableOnes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log log;
    sdl::MixerAudio audio(&log);
    ASSERT_TRUE(audio.open());
    EXPECT_FALSE(audio.audible());
    const std::string sounds = std::string(CHIPFALL_SOURCE_DATA_DIR) + "/sounds/";
    const int fx = audio.LoadEffect(sounds + "chip_crush_1.wav");
    const int track = audio.LoadMusic(sounds + "music_map.wav");
    EXPECT_GE(fx, 0);
    EXPECT_GE(track, 0);
    audio.PlayEffect(fx, 0.5f);
    audio.PlayMusic(track, 0.7f);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.7f);
    audio.SetMusicVolume(0);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0);
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());

    EXPECT_EQ(audio.LoadEffect(sounds + "no_such.wav"), -1);
    EXPECT_TRUE(log.Contains("no_such.wav"));
    audio.PlayEffect(-1, 1);  // a failed load stays silent
    audio.PlayEffect(12345, 1);
}

// The map's and a level's music run a minute or more before they come round again.
TEST(MixerAudioTest, TheLongMusicLoopsLastAMinute) {
    for (const char* name : {"music_map.wav", "music_field.wav"}) {
        const std::string path = std::string(CHIPFALL_SOURCE_DATA_DIR) + "/sounds/" + name;
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &buffer, &length), nullptr) << path;
        SDL_FreeWAV(buffer);
        const double frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8.0 * wav.channels;
        EXPECT_GE(length / frameBytes / wav.freq, 60.0) << name;
    }
}

}  // namespace
}  // namespace cf
