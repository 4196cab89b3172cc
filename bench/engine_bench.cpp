// Engine costs that grow with the scene: making and destroying objects, resuming routines,
// finding components by type.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/world.h"

namespace cf {
namespace {

struct Mover : Component {
    float speed = 1;
    void Update() override {
        Vec3 p = gameObject().localPosition();
        p.x += speed * Time::deltaTime();
        gameObject().SetLocalPosition(p);
    }
};
struct Tag : Component {};
struct Other : Component {};

struct Spinner : Component {
    int turns = 0;
    Routine Spin() {
        for (;;) {
            ++turns;
            co_await NextFrame();
        }
    }
};

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    WorldScope scope(world);
    std::vector<SceneObject*> made;
    made.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < n; ++i) {
            auto& o = world.CreateObject("Chip");
            o.AddComponent<Mover>();
            o.AddComponent<Tag>();
            made.push_back(&o);
        }
        for (SceneObject* o : made)
            world.Destroy(o);
        world.Step(world.fixedStep);  // deferred destruction runs at the end of the frame
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    WorldScope scope(world);
    // A hundred owners with a hundred routines each, all waiting for the next frame.
    for (int i = 0; i < n / 100; ++i) {
        auto& s = world.CreateObject("Spinner").AddComponent<Spinner>();
        for (int k = 0; k < 100; ++k)
            s.StartRoutine(s.Spin());
    }
    world.Step(world.fixedStep);
    for (auto _ : state)
        world.Step(world.fixedStep);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scene of 2,000 components, a quarter of them of the type looked for.
void FillScene(World& world, int n) {
    for (int i = 0; i < n; ++i) {
        auto& o = world.CreateObject("Obj");
        if (i % 4 == 0)
            o.AddComponent<Tag>();
        else
            o.AddComponent<Other>();
    }
}

void BM_FindAll(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    FillScene(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.FindAll<Tag>());
}
BENCHMARK(BM_FindAll)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same after the scene changed, which makes the type cache rebuild.
void BM_FindAllAfterAChange(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    FillScene(world, static_cast<int>(state.range(0)));
    auto& extra = world.CreateObject("Extra");
    for (auto _ : state) {
        extra.AddComponent<Other>();
        benchmark::DoNotOptimize(world.FindAll<Tag>());
        state.PauseTiming();
        world.Destroy(extra.component(extra.componentCount() - 1));
        world.Step(world.fixedStep);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FindAllAfterAChange)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
