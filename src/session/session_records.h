#pragma once
// The records the session keeps: match reports, powerup-creation rules, the powerup catalogue
// and the mixing rules. They are nested in SessionAssistant under the same names.

#include <string>
#include <vector>

#include "board/side.h"
#include "platform/object.h"

namespace cf {

class Chip;

// One reported match: a line (h, v) or a square (q) through the analysed chip.
struct Solution {
    int count = 0;
    int potential = 0;
    int id = 0;                    // the colour the match is made of
    std::vector<Ref<Chip>> chips;  // the analysed chip first
    int x = 0, y = 0;              // the analysed chip's cell
    bool v = false;
    bool h = false;
    bool q = false;
};

// A powerup-creation rule, tried in ascending `priority`.
struct Combinations {
    int priority = 0;
    std::string powerup;
    bool horizontal = true;
    bool vertical = true;
    bool square = false;
    int minCount = 4;
    std::string tag;
};

// An entry of the powerup catalogue.
struct PowerUps {
    std::string name;
    std::string contentName;
    bool color = true;  // coloured: the template is contentName + the colour's name
    int levelEditorID = 0;
    std::string levelEditorName;
};

// A mixing rule: two chip type names and the routine the target (the chip of type pair.a) runs.
struct Mix {
    Pair pair;
    std::string function;

    // In either order; compares in place (the move search asks this for every pair of cells).
    bool Compare(const std::string& a, const std::string& b) const {
        return (pair.a == a && pair.b == b) || (pair.a == b && pair.b == a);
    }
    // Over the session's rules.
    static bool ContainsThisMix(const std::string& a, const std::string& b);
    static const Mix* FindMix(const std::string& a, const std::string& b);
};

}  // namespace cf
