#pragma once
// Waiting routines: C++20 coroutines that suspend for scaled seconds, real
// seconds, the next frame, or until a condition holds, and are resumed by the
// engine's scheduler. A routine is started by a component and stops when that
// component's object is deactivated or destroyed.
//
//   eng::Routine Blink() { co_await eng::WaitSeconds{0.5f}; ... }
//   startRoutine(Blink());
#include <coroutine>
#include <functional>
#include <utility>

namespace eng {

struct WaitSeconds {  // scaled game time; does not advance at time scale 0
    float seconds;
};
struct WaitRealSeconds {  // real time; advances at any time scale
    float seconds;
};
struct NextFrame {};
struct WaitUntil {  // checked once per frame
    std::function<bool()> condition;
};

class Routine {
public:
    enum class WaitKind { None, Scaled, Real, Frame, Until };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        float seconds = 0.0f;
        std::function<bool()> condition;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitSeconds w) { return wait(WaitKind::Scaled, w.seconds); }
        std::suspend_always await_transform(WaitRealSeconds w) { return wait(WaitKind::Real, w.seconds); }
        std::suspend_always await_transform(NextFrame) { return wait(WaitKind::Frame, 0.0f); }
        std::suspend_always await_transform(WaitUntil w) {
            condition = std::move(w.condition);
            return wait(WaitKind::Until, 0.0f);
        }

    private:
        std::suspend_always wait(WaitKind k, float s) {
            kind = k;
            seconds = s;
            return {};
        }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler, which destroys it.
    HandleType release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(HandleType h) : handle_(h) {}
    HandleType handle_;
};

}  // namespace eng
