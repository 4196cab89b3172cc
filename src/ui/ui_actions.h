#pragma once
// The actions the interface's buttons name in ui.json ("UIAssistant.ShowPage Store",
// "SessionAssistant.RestartLevel", "StarLevelButton", ...).

namespace cf {
class World;
void RegisterUiActions(World& world);
}  // namespace cf
