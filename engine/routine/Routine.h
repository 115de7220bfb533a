#pragma once
// Routines that wait (C++20 coroutines): co_await Wait(0.7), co_await NextFrame(), or another Routine.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // An ending routine hands the thread back to the one that awaited it through the scheduler rather
    // than by a handle returned here: without tail calls (older phone browsers) that would grow the stack.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Handle continuation;
        RoutineTask* task = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine inside another runs it to its end before the outer one goes on.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Shared wait state of one started routine and the routines it awaits.
struct RoutineTask {
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, resumed when the wait is over
    bool handOver = false; // the leaf changed without waiting: resume the new one straight away
    double wakeTime = 0;
    long long wakeFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool stopRequested = false;  // stopped from inside itself: end it once it yields
};

struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
