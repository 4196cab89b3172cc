#pragma once
// Frame routines: C++20 coroutines that run over several frames. A routine belongs to the
// component that started it (Component::StartRoutine) and dies with it. Starting a routine runs
// it at once up to its first wait; the world resumes it once its wait is over, never in the frame
// in which it suspended. Inside a routine:
//
//     co_await NextFrame();                  // one frame
//     co_await WaitSeconds(0.2f);            // game time, stands still while timeScale is 0
//     co_await WaitUnscaled(0.3f);           // real time, runs while the game is frozen
//     co_await WaitUntil([&] { return ...; });
//     co_await WaitWhile([&] { return ...; });
//     co_await OtherRoutine();               // a child routine, to its end
//
// Routine parameters are copied into the coroutine frame: pass them by value, never by
// reference, and never start a routine from a capturing lambda.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace cf {

class Component;
class World;

// What the innermost suspended coroutine of a routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, UnscaledTime, Until, While };
    Kind kind = Kind::None;
    double until = 0;
    std::function<bool()> condition;
};

// One started routine: the top coroutine, the coroutine to resume next and what it waits for.
struct RoutineRoot {
    std::coroutine_handle<> top;
    std::coroutine_handle<> resumePoint;
    RoutineWait wait;
    Component* owner = nullptr;
    World* world = nullptr;
    long long suspendFrame = -1;
    bool running = false;
    bool finished = false;
    std::exception_ptr error;

    ~RoutineRoot();
    void DestroyFrames();
};

class Routine {
  public:
    struct promise_type {
        RoutineRoot* root = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.root) {
                    p.root->finished = true;
                    p.root->error = p.error;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // `co_await child` runs the child now, inside the parent's routine, and resumes the parent
    // when the child ends. An error in the child is thrown again in the parent.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().root = parent.promise().root;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

  private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitSeconds(float seconds);
detail::WaitAwaiter WaitUnscaled(float seconds);
// The condition waits do not suspend at all when the condition already allows going on; every
// other wait costs at least one frame, also a wait of 0 seconds.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

// g++ 12 destroys a lambda that is written inside a co_await expression twice. For a lambda that
// owns something (a Ref, a string) that frees it twice, so such a lambda must be named before
// the co_await:
//
//     auto landed = [chip] { return !chip || !chip->move; };
//     co_await WaitUntil(landed);
//
// Lambdas that own nothing (no captures, or pointers, references and numbers only) are safe
// inline. Functions that take a condition use this concept to turn the mistake into a compile
// error (see the deleted overloads below).
template <class F>
concept OwningClosureTemporary =
    !std::is_lvalue_reference_v<F> && !std::is_trivially_destructible_v<std::remove_cvref_t<F>> &&
    !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;
template <OwningClosureTemporary F>
detail::WaitAwaiter WaitUntil(F&&) = delete;
template <OwningClosureTemporary F>
detail::WaitAwaiter WaitWhile(F&&) = delete;

// A started routine, seen from outside. Reads as done once the routine ended or was stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRoot> r) : root_(std::move(r)) {}
    bool done() const {
        auto r = root_.lock();
        return !r || r->finished;
    }
    std::shared_ptr<RoutineRoot> root() const { return root_.lock(); }

  private:
    std::weak_ptr<RoutineRoot> root_;
};

// Waits until a routine started elsewhere has ended.
detail::WaitAwaiter WaitForRoutine(RoutineHandle handle);

}  // namespace cf
