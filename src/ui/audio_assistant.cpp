#include "ui/audio_assistant.h"

#include "platform/world.h"

namespace cf {

namespace {
struct AudioStatics {
    Ref<AudioAssistant> main;
};
}  // namespace

AudioAssistant* AudioAssistant::main() { return World::Current().Get<AudioStatics>().main.get(); }

void AudioAssistant::Shot(const std::string& name) {
    World& w = World::Current();
    w.Get<SoundJournal>().shots.emplace_back(w.clock().frameCount, name);
}

}  // namespace cf
