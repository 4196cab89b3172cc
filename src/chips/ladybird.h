#pragma once
// The ladybird: takes off, picks the most valuable target for the level's goal, flies there on
// a wobbling path and destroys what it lands on. Mixed with another powerup it releases a swarm
// (11 with another ladybird, 6 otherwise), each of which plants the other powerup at its
// target. Not a bomb: the end-of-level collection of powerups leaves it out.

#include <string>
#include <vector>

#include "chips/chip_behaviour.h"

namespace cf {

class Animation;
class SceneObject;
class Slot;

class Ladybird : public ChipBehaviour {
  public:
    Ref<SceneObject> directionSprite;  // its up vector is the flight direction
    Ref<Slot> target;
    std::string seed;  // a powerup to plant at the target, or empty
    bool targeting = false;
    Ref<Animation> anim;

    // The slots chosen as targets by flying ladybirds; no other ladybird picks them.
    static std::vector<Ref<Slot>>& targetStack();
    // Ladybirds out of their slots: taking off, flying or striking.
    static int InFlight();

    std::string ChipTypeName() const override { return "Ladybird"; }
    Routine DestroyChipFunction() override;
    void GetDangeredChips(std::vector<Chip*>& stack) override;
    bool Mix(const std::string& function, Chip& secondary) override;

    // Chooses the target once nothing falls; it stays the target until the strike.
    Routine Targeting();
    // The best slot to strike for the level's goal.
    Slot* FindTarget();
    // The strike on one cell; true when the cell lies on the board.
    static bool Crush(int x, int y);
    Routine LadybirdsMixRoutine(Ref<Chip> secondary);

    // Seconds a ladybird may fly towards its target before it lands there anyway.
    static constexpr float kMaxFlight = 8;

  protected:
    void Awake() override;
    void OnDestroy() override;
    std::string CreationSound() const override { return "LadybirdCreate"; }

  private:
    Slot* FallbackTarget();
    void ReleaseTarget();
    // The body turns towards the flight direction.
    void TurnBody(float dt);
    Ref<SceneObject> body_;
    Ref<Slot> home_;        // the cell it took off from
    bool counted_ = false;  // among the world's live ones
};

}  // namespace cf
