/*
 * Brings a level onto the board of a running world and then plays it for a number of moves or
 * until it is decided. PlayMovesThenStep takes its level from LevelProfile::main(), which
 * StartLevelAndSettle sets, so the start has to come first. Both enter a WorldScope before they
 * use the main() accessors. Their waits are limited in game time, and running out throws
 * GameError, except while the camera glides.
 */
#include "app/level_scene.h"

#include <charconv>

#include "board/field_assistant.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/headless/headless_runner.h"
#include "platform/plain_number.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "ui/cpanel.h"
#include "ui/game_camera.h"

namespace cf::app {

std::shared_ptr<LevelProfile> ResolveLevel(const std::string& text) {
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Only text that is a number to its last character names a campaign level: "3" does, while
    // "3.txt" stops at the dot and is read as a path. So is a number too large for an int.
    if (ec == std::errc() && end == text.data() + text.size()) {
        auto& all = Level::all();
        auto it = all.find(number);
        // Tested before the lookup result, because the message below reads the first and last
        // level and an empty map has neither.
        if (all.empty()) throw GameError("no level " + text + ": the campaign has no levels");
        if (it == all.end())
            throw GameError("no level " + text + " in the campaign (levels " +
                            std::to_string(all.begin()->first) + " to " +
                            std::to_string(all.rbegin()->first) + ")");
        return it->second;
    }
    return ReadLevelFile(text);
}

void StartLevelAndSettle(World& world, std::shared_ptr<LevelProfile> level) {
    WorldScope scope(world);
    if (!world.RunUntil(HoldFirstStart(world), 10))
        throw GameError("the profile was not ready within 10 game seconds");
    FieldAssistant* field = FieldAssistant::main();
    if (!field) throw GameError("the game scene has no field assistant");
    // StartLevelRoutine is given no level, so the one in play must be set before the routine
    // starts.
    LevelProfile::main() = std::move(level);
    RoutineHandle start = field->StartRoutine(field->StartLevelRoutine());
    if (!world.RunUntil([&] { return start.done(); }, 30))
        throw GameError("the level's board did not come up within 30 game seconds");
    GameCamera& camera = Require(GameCamera::main(), "GameCamera");
    if (!camera.playing) camera.ShowField();  // until the session glides it in
    // The result is ignored on purpose of the flow: a camera still gliding after 5 game seconds is
    // no error, and the call returns as usual.
    world.RunUntil([&] { return !camera.gliding(); }, 5);
}

void PlayMovesThenStep(World& world, const PlayOptions& play, long long frames) {
    WorldScope scope(world);
    MoveMaker mover(play, LevelProfile::main());
    HeadlessRunner runner(world);
    // The hook holds a reference to `mover`, which therefore has to live as long as the runner
    // uses it.
    runner.beforeFrame = [&mover](World& w) { mover.BeforeFrame(w.fixedStep); };
    const int before = mover.movesMade();
    if (play.untilEnd) {
        // Being decided is not enough: the wait goes on until no panel animation is running, so
        // that the end page stands still.
        auto ended = [] {
            return Require(SessionAssistant::main(), "SessionAssistant").levelDecided() &&
                   CPanel::uiAnimation() == 0;
        };
        if (!runner.Run(play.maxSeconds, ended).reached)
            throw GameError("the level was not decided within " + PlainNumber(play.maxSeconds) +
                            " game seconds (" + CountOf(mover.movesMade() - before, "move") +
                            " made)");
    } else if (!runner.Run(play.maxSeconds, [&] { return !mover.MovesLeft(); }).reached) {
        throw GameError("only " + CountOf(mover.movesMade() - before, "move") + " made within " +
                        PlainNumber(play.maxSeconds) + " game seconds");
    }
    // Counted from the frame in which the wait above ended, with the hook still set.
    runner.RunFrames(frames);
}

}  // namespace cf::app
