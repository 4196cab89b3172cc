#pragma once
// The game's sound sets and music tracks, from data/sounds.json:
//
//   {"musicVolume": 0.8,
//    "tracks": [{"name": "Map", "file": "music_map.wav"}],
//    "sounds": [{"name": "ChipCrush", "clips": ["chip_crush_1.wav", "chip_crush_2.wav"]}]}
//
// Files are under data/sounds/. A name may appear more than once: the audio assistant takes the
// last track and the first sound set of a name.

#include <string>
#include <vector>

#include "platform/audio.h"

namespace cf {

class World;

struct SoundBank {
    struct Track {
        std::string name;
        AudioClipRef clip;
    };
    struct Set {
        std::string name;
        std::vector<AudioClipRef> clips;
    };
    float musicVolume = 1;
    std::vector<Track> tracks;
    std::vector<Set> sounds;

    static SoundBank& Of(World& world);
};

// Every sound name the game fires.
extern const char* const kGameSoundNames[];
extern const int kGameSoundNameCount;

// Reads dataDir/sounds.json; problems go to `errors` with their place. With `checkFiles`, every
// clip file must exist.
SoundBank ParseSoundBank(const std::string& dataDir, bool checkFiles,
                         std::vector<std::string>& errors, std::vector<std::string>& warnings);

}  // namespace cf
