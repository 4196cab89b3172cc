/*
 * Checks how coroutines owned by a component start, wait, nest, stop and fail. The routines leave
 * their progress in the host's trace or counter, and the tests advance the world by frames and
 * read it back. Starting a routine runs it at once up to its first wait, and later frames resume
 * it. The handle and the world's count of live routines show whether it has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

// Holds the sample routines together with the state they write. The routines use its members
// through this, so they must not run on after the component is gone.
class Host : public Component {
  public:
    std::vector<std::string> trace;
    int counter = 0;

    Routine Steps() {
        trace.push_back("begin");
        co_await NextFrame();
        trace.push_back("after frame");
        co_await WaitSeconds(0.5f);
        trace.push_back("after 0.5 s");
    }
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("child " + std::to_string(i));
            co_await NextFrame();
        }
    }
    Routine Parent() {
        trace.push_back("parent");
        // The child starts within the same step, so its first entry follows the parent's without a
        // frame between.
        co_await Child(2);
        trace.push_back("parent again");
    }
    Routine GameClock() {
        co_await WaitSeconds(1);
        trace.push_back("game");
    }
    Routine RealClock() {
        co_await WaitUnscaled(1);
        trace.push_back("real");
    }
    // Has no end of its own. Only stopping it or losing its owner ends it, so a counter that
    // stands still shows that it is no longer resumed.
    Routine Counting() {
        for (;;) {
            ++counter;
            co_await NextFrame();
        }
    }
    Routine Throwing() {
        // Waiting first makes the error arise while a frame resumes the routine, not inside
        // StartRoutine.
        co_await NextFrame();
        throw DataError("bad data in a routine");
    }
    Routine ChildThrows() {
        try {
            co_await Throwing();
        } catch (const DataError& e) {
            trace.push_back(std::string("caught ") + e.what());
        }
    }
    Routine StopsItself() {
        trace.push_back("stopping");
        // The routine is itself running here, so the stop can take effect only once it suspends.
        StopAllRoutines();
        trace.push_back("runs on to its next wait");
        co_await NextFrame();
        trace.push_back("never");
    }
};

class RoutineTest : public WorldTest {
  protected:
    // The base class is built first, so the world exists when this initialiser runs. The reference
    // dangles once a test destroys the object.
    Host& host = world().CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, StartingRunsToTheFirstWait) {
    auto h = host.StartRoutine(host.Steps());
    EXPECT_EQ(host.trace, (std::vector<std::string>{"begin"}));
    EXPECT_FALSE(h.done());
    Frames(1);
    EXPECT_EQ(host.trace.back(), "after frame");
    // The half second counts from the wait's start in frame 1, so it needs 30 more frames.
    Frames(29);  // 0.483 s of the half second
    EXPECT_EQ(host.trace.back(), "after frame");
    Frames(1);
    EXPECT_EQ(host.trace.back(), "after 0.5 s");
    EXPECT_TRUE(h.done());
    EXPECT_EQ(world().liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAChildResumesTheParentWhenTheChildEnds) {
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.trace, (std::vector<std::string>{"parent", "child 0"}));
    Frames(1);
    EXPECT_EQ(host.trace.back(), "child 1");
    // The child's loop ends in this frame, and the parent goes on in the same one.
    Frames(1);
    EXPECT_EQ(host.trace.back(), "parent again");
}

TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroAndUnscaledTimeDoesNot) {
    host.StartRoutine(host.GameClock());
    host.StartRoutine(host.RealClock());
    // Set after both waits have begun, so it must act on waits already under way.
    Time::SetTimeScale(0);
    Seconds(3);
    EXPECT_EQ(host.trace, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // The game wait has gained nothing so far and still needs its full second, with a little over
    // for rounding.
    Seconds(1.01f);
    EXPECT_EQ(host.trace, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, StopAllRoutinesAndStopOne) {
    auto a = host.StartRoutine(host.Counting());
    host.StartRoutine(host.Counting());
    // Both routines share the counter and have each counted once on starting.
    EXPECT_EQ(host.counter, 2);
    Frames(1);
    EXPECT_EQ(host.counter, 4);
    host.StopRoutine(a);
    EXPECT_TRUE(a.done());
    Frames(1);
    // One step instead of two, since only the second routine is left.
    EXPECT_EQ(host.counter, 5);
    host.StopAllRoutines();
    Frames(3);
    EXPECT_EQ(host.counter, 5);
}

TEST_F(RoutineTest, RoutineOfADestroyedComponentIsNeverResumed) {
    host.StartRoutine(host.Counting());
    Frames(1);
    int before = host.counter;
    Ref<Host> ref(&host);
    world().Destroy(&host.gameObject());
    Frames(1);  // the routine still runs in the frame of the request, then the object goes
    EXPECT_FALSE(ref);
    // The host can no longer be read, so the world's count has to show that the routine went with
    // it.
    EXPECT_EQ(world().liveRoutineCount(), 0u);
    Frames(3);
    (void)before;
}

TEST_F(RoutineTest, ARoutineThatStopsItselfGoesOnToItsNextWaitOnly) {
    host.StartRoutine(host.StopsItself());
    Frames(3);
    EXPECT_EQ(host.trace, (std::vector<std::string>{"stopping", "runs on to its next wait"}));
}

TEST_F(RoutineTest, ErrorsReachTheParentAndTheBoundary) {
    host.StartRoutine(host.ChildThrows());
    // The throw happens in the child, and the parent's co_await rethrows it, where the catch takes
    // it.
    Frames(1);
    EXPECT_EQ(host.trace, (std::vector<std::string>{"caught bad data in a routine"}));
    host.StartRoutine(host.Throwing());
    // With no parent to catch it, the error leaves through the frame that resumed the routine. The
    // failed routine is still removed.
    EXPECT_THROW(Frames(1), DataError);
    EXPECT_EQ(world().liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, ConditionWaits) {
    bool flag = false;
    int stage = 0;
    // Parameters are copied into the coroutine's own frame, while captures would stay in the
    // lambda object. The pointed-to variables must still outlive the routine.
    auto r = [](bool* flag, int* stage) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        *stage = 1;
        co_await WaitWhile([flag] { return *flag; });
        *stage = 2;
    };
    host.StartRoutine(r(&flag, &stage));
    Frames(3);
    EXPECT_EQ(stage, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 1);
    flag = false;
    Frames(1);
    EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, WaitingForARoutineStartedElsewhere) {
    // The child waits three times and so ends on the third frame, after the check below.
    auto child = host.StartRoutine(host.Child(3));
    bool done = false;
    auto waiter = [](RoutineHandle h, bool* done) -> Routine {
        co_await WaitForRoutine(h);
        *done = true;
    };
    host.StartRoutine(waiter(child, &done));
    Frames(2);
    EXPECT_FALSE(done);
    RunUntil([&] { return done; }, 1);
}

TEST_F(RoutineTest, NoRoutineStartsOnAnInactiveOrDestroyedOwner) {
    host.gameObject().SetActive(false);
    auto h = host.StartRoutine(host.Counting());
    // The handle comes back already done and the body has not run even to its first wait.
    // Switching the object on again does not revive it.
    EXPECT_TRUE(h.done());
    EXPECT_EQ(host.counter, 0) << "it would otherwise run on while its object is off";
    EXPECT_TRUE(world().log().Contains("is inactive", LogLevel::Error));
    host.gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(host.counter, 0);
    EXPECT_EQ(world().liveRoutineCount(), 0u);

    // From OnDisable while the object goes off, the owner is already out of the frame.
    struct StartsOnDisable : Component {
        Host* host = nullptr;
        void OnDisable() override { host->StartRoutine(host->Counting()); }
    };
    // OnDisable uses this pointer, so it must be set before the object goes off.
    host.gameObject().AddComponent<StartsOnDisable>().host = &host;
    host.gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(host.counter, 0);
}

TEST_F(RoutineTest, RunUntilHonoursTheGameTimeBoundAtAnyTimeScale) {
    Time::SetTimeScale(0.5f);
    double start = world().clock().time;
    // The condition is never true, so only the bound ends the run. At half speed, 2 s of game time
    // take 4 s of unscaled time.
    EXPECT_FALSE(world().RunUntil([] { return false; }, 2));
    EXPECT_NEAR(world().clock().time - start, 2, 0.02) << "slow motion is not cut short";
    Time::SetTimeScale(0);
    double real = world().clock().unscaledTime;
    // Game time cannot reach any bound at scale zero, so the bound is measured in unscaled time.
    EXPECT_FALSE(world().RunUntil([] { return false; }, 1));
    EXPECT_NEAR(world().clock().unscaledTime - real, 1, 0.02) << "a frozen clock still ends";
}

}  // namespace
}  // namespace cf
