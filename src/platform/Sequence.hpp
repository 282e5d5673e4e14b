#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace mt {

// A timed sequence: a C++20 coroutine owned by a component. Its first step runs at once when the
// component starts it; it then waits with `co_await WaitSeconds(s)` or `co_await NextFrame()` and
// dies with its object.
class Sequence {
public:
    enum class WaitKind { None, Frame, Seconds };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitSeconds = 0;
        double waited = 0;
        uint64_t waitBeganFrame = 0;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    promise_type& Promise() const { return handle.promise(); }
    // Runs the next step; rethrows an error the step raised (the sequence is then done).
    void Resume();
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }

private:
    Handle handle;
};

uint64_t CurrentFrameForSequences();

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Seconds;
        p.waitSeconds = seconds;
        p.waited = 0;
        p.waitBeganFrame = CurrentFrameForSequences();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Frame;
        p.waitBeganFrame = CurrentFrameForSequences();
    }
    void await_resume() const noexcept {}
};

}  // namespace mt
