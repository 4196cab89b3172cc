#pragma once
// Everything on the chip layer of a slot (plain chips, stones, sugar drops, powerups) is one
// object with a Chip, the state they all share, and exactly one ChipBehaviour beside it, which
// decides how the chip is destroyed and how it mixes with another powerup.
//
// The destruction protocol: DestroyChip is the request. A chip under a blocker hits the blocker
// instead; otherwise `destroying` is set and the behaviour's DestroyChipFunction routine owns
// everything after: effects, score, hitting neighbours, ParentRemove when its slot may take a
// falling chip, and finally destroying the object. Destroying or disabling the object releases
// the counters it holds.

#include <array>
#include <string>
#include <vector>

#include "board/side.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/service_handle.h"
#include "platform/template_settings.h"

namespace cf {

class Animation;
class ChipBehaviour;
class SessionAssistant;
class Slot;
class SlotForChip;

// What a chip's template says of it: the state a new chip starts in.
struct ChipSettings {
    int id = 0;
    int powerId = 0;
    bool destroyable = true;
    bool can_move = true;
};

class Chip final : public Component {
  public:
    // Colour names by colour id: template names ("SimpleChip" + name), object names ("Chip_" +
    // name) and the colour-goal display items.
    static constexpr std::array<const char*, 6> chipTypes = {"Red",    "Green",  "Blue",
                                                             "Yellow", "Purple", "Orange"};
    static const std::array<Color, 6> colors;
    static constexpr float velocityLimit = 17;
    static constexpr int wildId = 10;

    using Settings = ChipSettings;

    Ref<SlotForChip> parentSlot;
    std::string chipType = "None";
    int id = Settings{}.id;
    int powerId = Settings{}.powerId;
    bool move = false;
    bool destroyable = Settings{}.destroyable;
    int movementID = 0;
    bool can_move = Settings{}.can_move;
    Vec3 impulse{};
    Vec3 impulsParent{0, 0, -1};
    Vec3 moveVector{};
    bool destroying = false;
    float velocity = 0;
    float acceleration = 20;
    bool mGravity = false;
    Ref<Animation> anim;
    Vec3 lastPosition{};
    Vec3 zVector{};

    // The session's count of moving chips follows this flag.
    bool gravity() const { return mGravity; }
    void SetGravity(bool value);

    ChipBehaviour* behaviour() const;
    Slot* slot() const;  // the slot of parentSlot, or null
    // The colour name of a colour id, or "" for an id that is not a colour.
    static const char* ColorName(int id);
    // A colour id 0..5.
    bool IsColored() const { return id >= 0 && id <= 5; }

    void DestroyChip();
    void HideChip(bool collection);
    void Minimize();
    void SetScore(float s);
    void Flashing(int eventCount);
    void ParentRemove();
    bool IsMatcheble() const;
    // The same with the session in play already looked up (null without one).
    bool IsMatcheble(const SessionAssistant* session) const;
    // Adds the chips that destroying this chip would destroy, following chain reactions; a
    // chip already in `stack` is not expanded again.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack);
    int GetPotencial();
    static int GetPotencial(int powerId);
    void OnHit();
    // The swap request of the input: swaps the chip with its neighbour on `side`, if any.
    static void Swap(Chip* chip, Side side);

    Routine HidingRoutine();
    Routine MinimizingRoutine();
    Routine FlashingUntil(int eventCount);

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void Awake() override;
    void Update() override;  // the motion: chip_motion.cpp
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The motion's steps (chip_motion.cpp).
    void Land(SessionAssistant& session);
    void Push(float dt);

    // Takes the template's settings as the chip's state.
    void Apply();

    TemplateSettings<Settings> settings_;
    mutable Ref<ChipBehaviour> behaviour_;
    ServiceHandle<SessionAssistant> session_;  // for the motion, asked every frame
    int gravityEpoch_ = 0;
};

}  // namespace cf
