#pragma once
// `chipfall sim --report DIR`: the plays go to DIR/plays.jsonl, and tools/sim_report.py (Debian's
// python3 with python3-plotly) draws DIR/index.html from them, a page that opens offline.

#include <string>
#include <vector>

#include "game/level_simulation.h"

namespace cf::app {

// The folder and the interpreter can be moved with $CHIPFALL_TOOLS and $CHIPFALL_PYTHON.
// `campaign` is the number of campaign levels (0: unknown, no aimed band). Throws GameError when
// the folder cannot be written or the drawing fails.
void DrawReport(const std::string& dir, const std::vector<PlayResult>& plays, int campaign);

}  // namespace cf::app
