#pragma once
// A short word over the board when one move sets off a big cascade. The words and the number
// of combinations each needs are page data ({"combinations": 4, "text": "..."}, in rising
// order): once the combinations claimed since the move reach a word's number, that word pops
// up over the board, holds and fades; a bigger word reached later in the same cascade takes its
// place. A move's cascade ends with the next move or once the board has rested kRestSeconds.
// Only the player's own moves count (not the leftover moves' bonus at the end). Looks only: it
// reads the play's tally and the session and changes nothing in them.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/service_handle.h"
#include "session/session_timings.h"

namespace cf {

class AnimationAssistant;
class Renderer;
class SessionAssistant;
class SceneObject;
class TextRenderer;

class CascadeCallout : public Component {
  public:
    struct Word {
        int combinations = 0;
        std::string text;
    };
    std::vector<Word> words;

    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.3f;
    // A rest this long ends a cascade: longer than the match driver's pause between passes.
    static constexpr float kRestSeconds = 0.5f;
    static_assert(kRestSeconds > session_timing::kMatchPass + session_timing::kMatchRetry);
    // Where the word stands: this share of the board's height above its middle.
    static constexpr float kHeightShare = 0.22f;

    // Reads "words".
    void Configure(const Props& p) override;

    // The word showing now; empty when none is.
    std::string shown() const;
    // Combinations claimed in the current cascade.
    int cascadeCombinations() const { return combinations_ - base_; }
    // Shows one of the words (tests and pictures).
    void Show(size_t word);

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Hide();
    void Place();
    // The cascade of a new move starts at the tally's count now.
    void StartCascade();

    // Read every frame.
    ServiceHandle<SessionAssistant> session_;
    ServiceHandle<AnimationAssistant> animation_;
    Ref<SceneObject> bubble_;  // child "Bubble", shown while a word is up
    Ref<TextRenderer> text_;   // its "Text"
    std::vector<Ref<Renderer>> renderers_;
    int combinations_ = 0;  // the tally's count, as last read
    int base_ = 0;          // the count when the cascade began
    int lastMove_ = -1;
    size_t reached_ = 0;  // words reached in this cascade
    float rest_ = 0;
    float age_ = -1;  // seconds since the word showing popped up; below 0 when none is
};

}  // namespace cf
