#pragma once
// Sound effects and music by name. Every effect fired is also written to the world's sound
// journal, so that headless tests can check which sounds a rule played.

#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"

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
    static AudioAssistant* main();
    // Fires the named sound effect.
    static void Shot(const std::string& name);
};

}  // namespace cf
