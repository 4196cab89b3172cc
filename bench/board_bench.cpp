// Board costs: the match analysis of a whole board (what every pass of the match driver and the
// move search does), and building a full board from its level.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/board_setup.h"
#include "board/field_assistant.h"
#include "board/level_profile.h"
#include "board/slot.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/world.h"
#include "session/session_assistant.h"
#include "session/session_rules.h"
#include "session/session_setup.h"
#include "support/board_fixture.h"

namespace cf {
namespace {

// A world with the game's templates and rules, and the board's services in its scene.
struct BoardWorld {
    World world{7};
    WorldScope scope{world};

    BoardWorld() {
        RegisterGameTypes(world);
        test::AddBoardServices(world, CHIPFALL_SOURCE_DATA_DIR);
        auto level = std::make_shared<LevelProfile>();
        level->width = level->height = 12;
        level->chipCount = 4;  // fewer colours: more matches to report
        LevelProfile::main() = level;
    }

    void Build() {
        SessionAssistant::Reset();
        FieldAssistant* fa = FieldAssistant::main();
        RoutineHandle h = fa->StartRoutine(fa->CreateField());
        world.RunUntil([h] { return h.done(); }, 60);
    }
};

void BM_MatchAnalysisOfAFullBoard(benchmark::State& state) {
    BoardWorld b;
    b.Build();
    test::SettleAllChips();
    // Recolour into stripes of two so that lines and squares are found everywhere.
    for (Slot* s : Slot::all().Slots())
        if (Chip* c = s->GetChip()) c->id = (s->x / 2 + s->y / 3) % 4;
    std::vector<SlotForChip*> holders = b.world.FindAll<SlotForChip>();
    size_t found = 0;
    for (auto _ : state) {
        for (SlotForChip* h : holders) {
            auto line = h->MatchAnaliz();
            auto square = h->MatchSquareAnaliz();
            found += (line ? 1 : 0) + (square ? 1 : 0);
            benchmark::DoNotOptimize(line);
            benchmark::DoNotOptimize(square);
        }
    }
    state.counters["holders"] = static_cast<double>(holders.size());
    state.counters["solutions"] =
        static_cast<double>(found) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_MatchAnalysisOfAFullBoard)->Unit(benchmark::kMicrosecond);

void BM_CreateFieldTwelveByTwelve(benchmark::State& state) {
    BoardWorld b;
    long long frames = 0;
    for (auto _ : state) {
        long long before = b.world.clock().frameCount;
        b.Build();
        frames += b.world.clock().frameCount - before;
    }
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_CreateFieldTwelveByTwelve)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf
