#include "chips/chip_behaviour.h"

#include <algorithm>

#include "chips/chip.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "session/play_tally.h"
#include "session/session_assistant.h"
#include "ui/audio_assistant.h"

namespace cf {

void ChipBehaviour::SetMatching(bool value) {
    if (value == matching_) return;
    matching_ = value;
    // Also called from OnDisable and OnDestroy while the world ends, when the session may have
    // gone first.
    SessionAssistant* s = SessionAssistant::main();
    if (!s) return;
    if (value) {
        ++s->matching;
        matchingEpoch_ = s->counterEpoch;
    } else if (matchingEpoch_ == s->counterEpoch) {
        --s->matching;
    }
}

void ChipBehaviour::Awake() {
    chip = GetComponent<Chip>();
    if (chip) chip->chipType = ChipTypeName();
    birth = Require(SessionAssistant::main(), "SessionAssistant").eventCount;
    std::string sound = CreationSound();
    if (!sound.empty()) AudioAssistant::Shot(sound);
}

void ChipBehaviour::OnDisable() {
    SetMatching(false);
}

bool ChipBehaviour::Mix(const std::string&, Chip&) {
    return false;
}

void ChipBehaviour::GetDangeredChips(std::vector<Chip*>& stack) {
    if (chip && std::find(stack.begin(), stack.end(), chip.get()) == stack.end())
        stack.push_back(chip.get());
}

bool ChipBehaviour::OnMessage(std::string_view name, const std::any& arg) {
    // Mix messages by name, with the other chip as argument.
    if (const auto* other = std::any_cast<Chip*>(&arg); other && *other)
        return Mix(std::string(name), **other);
    return false;
}

bool ChipBehaviour::BirthCheckStops() {
    if (birth == Require(SessionAssistant::main(), "SessionAssistant").eventCount) {
        // Back to a plain part of the board: one made to stay put for its setting-off falls again.
        if (chip) {
            chip->destroying = false;
            chip->can_move = true;
        }
        return true;
    }
    // It goes off now: counted for the simulator's records.
    if (chip) ++PlayTally::Current().setOff[chip->chipType];
    return false;
}

}  // namespace cf
