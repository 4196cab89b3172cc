#pragma once
// What a level start needs from the other subsystems: the loading page, the interface's
// animation state, the player's lives, the session's routines, the camera and the start-up
// boosters. Each is one small function here, so that the start routine reads as its steps and
// each piece is wired where its subsystem lives.

#include "board/level_profile.h"
#include "platform/math.h"

namespace cf {

// Shows the page "Loading".
void ShowLoadingPage();
// Whether interface panels are animating (CPanel::uiAnimation >= 1).
bool InterfaceAnimating();
// Takes one life from the player's profile.
void TakeLife();
// Starts the session's routines for the level's goal and limit.
void BeginSession(FieldTarget target, Limitation limitation);
// Puts the game camera at its start position.
void PlaceGameCamera(Vec3 position);
// Puts a dispenser of each start-up booster in the bag on the new board.
void PlaceStartUpBoosters();

}  // namespace cf
