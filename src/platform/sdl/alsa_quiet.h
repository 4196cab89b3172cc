#pragma once
// ALSA's library prints its own error lines on stderr ("ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'", eight of them on a machine without a sound card) before SDL gives up
// on it and says why in one line, which MixerAudio reports. While one of these lives, ALSA's
// lines are dropped. ALSA is looked up at run time, as SDL does: without it nothing happens.

namespace cf::sdl {

class AlsaQuiet {
  public:
    AlsaQuiet();
    ~AlsaQuiet();
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

  private:
    // libasound, held open so that the silent handler stays in place; never unloaded, so what
    // it keeps in its globals stays reachable after SDL lets go of it too.
    void* library_ = nullptr;
};

}  // namespace cf::sdl
