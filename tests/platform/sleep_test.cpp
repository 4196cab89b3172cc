// Sleep and wake: a sleeping component is left out of the frame, and the awake ones update in
// creation order exactly as if none slept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

struct UpdateLog {
    std::vector<std::string> lines;
};

// Works off what it is given, one unit a frame, handing some on to others; sleeps when idle
// (unless `sleeps` is off, which is the reference: idle updates that do nothing).
class Worker : public Component {
  public:
    std::string id;
    int work = 0;
    bool sleeps = true;
    std::vector<Worker*> others;  // whom it may hand work to
    Worker* wakeOnUpdate = nullptr;
    bool destroyIt = false;  // wakeOnUpdate is destroyed at once instead

    void Give(int units) {
        work += units;
        Wake();
    }

  protected:
    void Update() override {
        if (wakeOnUpdate) {
            if (destroyIt)
                world().DestroyImmediate(&wakeOnUpdate->gameObject());
            else
                wakeOnUpdate->Give(1);
            wakeOnUpdate = nullptr;
        }
        if (work == 0) {
            if (sleeps) Sleep();
            return;
        }
        --work;
        world().Get<UpdateLog>().lines.push_back(id);
        if (!others.empty() && world().random().Range(0, 3) == 0)
            others[static_cast<size_t>(
                       world().random().Range(0, static_cast<int>(others.size()) - 1))]
                ->Give(world().random().Range(1, 3));
    }
    void OnDestroy() override { world().Get<UpdateLog>().lines.push_back(id + " destroyed"); }
};

class SleepTest : public WorldTest {
  protected:
    std::vector<Worker*> Make(int count, bool sleeps = true) {
        std::vector<Worker*> out;
        for (int i = 0; i < count; ++i) {
            Worker& w = world().CreateObject("W" + std::to_string(i)).AddComponent<Worker>();
            w.id = "W" + std::to_string(i);
            w.sleeps = sleeps;
            out.push_back(&w);
        }
        Frames(2);  // started, and asleep when they sleep
        return out;
    }
    std::vector<std::string> Log() {
        auto lines = std::move(world().Get<UpdateLog>().lines);
        world().Get<UpdateLog>().lines.clear();
        return lines;
    }
    // `count` workers handing seeded work around for `frames` frames, a new piece every
    // `giveEvery`; from frame `halveAt` on, every other one is gone. Each frame's updates, in
    // order.
    std::vector<std::string> SeededWork(bool sleeps, uint64_t seed, int count, int frames,
                                        int giveEvery, int halveAt = -1) {
        world().random() = Random(seed);
        auto w = Make(count, sleeps);
        auto share = [&] {
            for (Worker* x : w)
                x->others = w;
        };
        share();
        std::vector<std::string> all;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == halveAt) {
                std::vector<Worker*> kept;
                for (size_t i = 0; i < w.size(); ++i)
                    if (i % 2 == 0)
                        world().DestroyImmediate(&w[i]->gameObject());
                    else
                        kept.push_back(w[i]);
                w = kept;
                share();
            }
            if (frame % giveEvery == 0)
                w[static_cast<size_t>(world().random().Range(0, static_cast<int>(w.size()) - 1))]
                    ->Give(2);
            Frames(1);
            auto lines = Log();
            all.push_back(std::to_string(frame) + ":");
            all.insert(all.end(), lines.begin(), lines.end());
        }
        for (Worker* x : w)
            world().DestroyImmediate(&x->gameObject());
        Log();
        return all;
    }
};

TEST_F(SleepTest, WokenComponentsUpdateInCreationOrderWhateverTheOrderOfWaking) {
    auto w = Make(6);
    for (Worker* x : w)
        EXPECT_TRUE(x->asleep()) << x->id;
    w[4]->Give(1);
    w[1]->Give(2);
    w[3]->Give(1);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1", "W3", "W4"}));
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1"}));
    Frames(3);
    EXPECT_TRUE(Log().empty()) << "idle components sleep and cost no update";
    for (Worker* x : w)
        EXPECT_TRUE(x->asleep()) << x->id;
}

TEST_F(SleepTest, WokenDuringTheUpdatesLaterOnesUpdateNowEarlierOnesNextFrame) {
    auto w = Make(5);
    w[2]->wakeOnUpdate = w[4];  // made after the waker: this very frame
    w[2]->Give(1);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W2", "W4"}));
    w[3]->wakeOnUpdate = w[0];  // made before the waker: the next frame
    w[3]->Give(1);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W3"}));
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W0"}));
}

TEST_F(SleepTest, SleepingGivesTheSameUpdatesAsNeverSleeping) {
    // The same seeded work, once with idle components asleep and once with them updating for
    // nothing: every frame must see the same updates in the same order.
    const auto awake = SeededWork(false, 77, 40, 300, 7);
    const auto sleeping = SeededWork(true, 77, 40, 300, 7);
    EXPECT_EQ(sleeping, awake);
    EXPECT_GT(awake.size(), 300u + 100u) << "the work spreads: more than a few updates are seen";
}

TEST_F(SleepTest, ManySleepersAndTheListsCompactionGiveTheSameUpdates) {
    // More sleepers than a word of the walk holds, and half of them gone midway, which closes
    // the list's gaps under the sleepers that stay.
    const auto awake = SeededWork(false, 91, 200, 240, 5, 120);
    const auto sleeping = SeededWork(true, 91, 200, 240, 5, 120);
    EXPECT_EQ(sleeping, awake);
    EXPECT_GT(awake.size(), 240u + 100u);
}

TEST_F(SleepTest, DestroyedAsleepOrJustWokenItNeverUpdatesAgain) {
    auto w = Make(6);
    // Asleep, destroyed at the end of the frame.
    world().Destroy(&w[0]->gameObject());
    // Woken, then destroyed at the end of the frame: it updates in this frame, as it would have.
    w[1]->Give(1);
    world().Destroy(&w[1]->gameObject());
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1", "W0 destroyed", "W1 destroyed"}));
    // Woken, then destroyed at once before the frame merges it back: it never updates.
    w[5]->Give(1);
    world().DestroyImmediate(&w[5]->gameObject());
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W5 destroyed"}));
    // Woken during the updates by one made before it, then destroyed at once by another: the
    // woken list forgets it before its turn.
    w[2]->wakeOnUpdate = w[4];
    w[2]->Give(1);
    w[3]->wakeOnUpdate = w[4];
    w[3]->destroyIt = true;
    w[3]->Give(1);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W2", "W4 destroyed", "W3"}));
    Frames(2);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SleepTest, ASleeperWakesWhenItsObjectComesBackOrItIsEnabledAgain) {
    auto w = Make(2);
    w[0]->work = 1;  // work without a wake: it stays asleep
    Frames(1);
    EXPECT_TRUE(Log().empty());
    w[0]->gameObject().SetActive(false);
    w[0]->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W0"}));
    w[1]->SetEnabled(false);
    w[1]->work = 1;
    w[1]->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W1"}));
}

TEST_F(SleepTest, OneWokenAgainBeforeItsUpdateReturnsUpdatesOnceThatFrame) {
    struct Napper : Component {
        int updates = 0;
        bool nap = false;
        void Update() override {
            ++updates;
            if (!nap) return;
            nap = false;
            Sleep();
            Wake();  // what it was given to do came back at once
        }
    };
    Napper& n = world().CreateObject("N").AddComponent<Napper>();
    auto w = Make(2);
    Frames(1);
    n.nap = true;
    const int before = n.updates;
    Frames(1);
    EXPECT_EQ(n.updates, before + 1);
    EXPECT_FALSE(n.asleep());
    Frames(2);
    EXPECT_EQ(n.updates, before + 3);
}

TEST_F(SleepTest, InactiveComponentsLeaveTheFrameAndComeBackInCreationOrder) {
    auto w = Make(4, false);
    for (Worker* x : w)
        x->work = 100;
    w[1]->gameObject().SetActive(false);
    w[3]->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W0", "W2", "W0", "W2"}));
    w[3]->SetEnabled(true);
    w[1]->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W0", "W1", "W2", "W3"}));
}

}  // namespace
}  // namespace cf
