#pragma once
// Turns the level in play (LevelProfile::main) into a board, in frames behind the loading page,
// and afterwards serves everyone who creates chips or damages blockers and jelly.
//
// Construction (CreateField): the logical field, the slots, blockers, neighbour links, walls,
// shadows, jelly, chips and preset powerups. The board lives under the container Slot::folder;
// RemoveField destroys it whole.

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace cf {

class BlockInterface;
class Chip;
class Field;
class Jelly;
class LevelProfile;

class FieldAssistant : public Component {
  public:
    static FieldAssistant* main();
    FieldAssistant();
    ~FieldAssistant() override;

    float slotoffset = 0.7f;  // world units between neighbouring slot centres
    std::unique_ptr<Field> field;

    int width() const;
    int height() const;

    // Plays LevelProfile::main: shows the loading page, takes a life, resets the session,
    // builds the board and starts the session.
    void StartLevel();
    Routine StartLevelRoutine();
    // A level start is under way (from the loading page to the session's start).
    bool levelStarting() const { return startsRunning_ > 0; }
    // Builds the board of LevelProfile::main (a GameError when no level is chosen).
    Routine CreateField();
    void RemoveField();

    // The steps of CreateField. Each stops at its next frame once a newer construction has
    // begun (`build` is the construction it belongs to), so two level starts never build into
    // one board.
    Routine GenerateSlots(int build);
    Routine GenerateBlocks(int build);
    Routine GenerateWalls(int build);
    Routine GenerateJelly(int build);
    Routine GenerateChips(int build);
    Routine GeneratePowerups(int build);

    // Chip creation into the slot at (x, y) (a missing slot is a GameError).
    Chip* GetNewSimpleChip(int x, int y, Vec3 position);  // a random colour in play
    Chip* GetNewSimpleChip(int x, int y, Vec3 position, int id);
    Chip* GetSugarChip(int x, int y, Vec3 position);
    Chip* GetNewStone(int x, int y, Vec3 position);
    // Null, creating nothing, when the catalogue has no powerup of that name.
    Chip* GetNewBomb(int x, int y, const std::string& powerup, Vec3 position, int id);

    // Replaces the chip at (x, y) by the powerup, keeping its colour.
    void AddPowerup(int x, int y, const std::string& powerup);
    // Turns a random plain chip that is not being matched into the powerup; nothing when every
    // candidate is being matched.
    void AddPowerup(const std::string& powerup);

    BlockInterface* GetBlock(int x, int y) const;
    Jelly* GetJelly(int x, int y) const;
    // A hit on the blocker of (x, y); with `radius`, also on the neighbours' blockers that take
    // hits from next door, and on stones next door.
    void BlockCrush(int x, int y, bool radius, bool force);
    void JellyCrush(int x, int y);

    // The board cell (x, y) of the level in play reads the record at this row.
    int RecordRow(int y) const;

    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool Superseded(int build) const { return build != build_; }
    Chip* CreateChip(const std::string& key, const std::string& name, int x, int y, Vec3 position);
    std::shared_ptr<LevelProfile> level_;  // the level being built or played
    int build_ = 0;                        // constructions begun
    int start_ = 0;                        // level starts begun
    int startsRunning_ = 0;
};

}  // namespace cf
