#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine MyComponent::fadeOut() {
//       co_await seconds(0.5);     // game time; a wait of 0 still lasts until the next frame
//       co_await nextFrame();      // resume next frame, after update
//       co_await endOfFrame();     // resume at the end of this frame, after rendering
//       co_await realSeconds(1);   // unscaled time
//       co_await otherRoutine();   // run another routine inline to its end
//   }
//   startRoutine(fadeOut(), "fade");
//
// A routine runs at once, inside startRoutine, up to its first wait. All routines of a
// component end when its object is deactivated or destroyed; one that is running at that
// moment finishes its current step and is never resumed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"

namespace sg {

class Component;
class RoutineScheduler;
class RoutineState;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame };

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;            // the scheduler entry of the outermost routine
        std::coroutine_handle<> continuation;     // the routine awaiting this one, if nested
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inline; the awaiting routine continues when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle awaiting) noexcept;
    void await_resume();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

struct Wait {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline Wait nextFrame() { return {WaitKind::NextFrame}; }
inline Wait seconds(double s) { return {WaitKind::Seconds, s}; }
inline Wait realSeconds(double s) { return {WaitKind::RealSeconds, s}; }
inline Wait endOfFrame() { return {WaitKind::EndOfFrame}; }

// One running routine, as the scheduler sees it. The handle to it reads empty once it ends.
class RoutineState final : public Object {
public:
    ~RoutineState() override;
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool finished() const { return finished_; }

private:
    friend class RoutineScheduler;
    friend struct Wait;
    friend struct Routine::promise_type::FinalAwaiter;
    friend class Routine;

    RoutineScheduler* scheduler_ = nullptr;
    Ref<Component> owner_;
    std::string name_;
    Routine::Handle root_;
    std::coroutine_handle<> current_;  // innermost routine to resume
    // A nested routine started or ended: the new innermost one goes on in the same step. The
    // scheduler resumes it (a trampoline) rather than the routine handing over directly, so
    // that nesting never deepens the stack and no tail calls are needed (WebAssembly has
    // them only in the newest browsers).
    bool handOver_ = false;
    WaitKind wait_ = WaitKind::None;
    double wakeAt_ = 0;
    std::uint64_t resumeFrame_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
};

// Runs routines in the order they were started. Owned by the engine.
class RoutineScheduler {
public:
    struct Times {
        std::uint64_t frame = 0;  // number of the frame being run
        double time = 0;          // game time
        double realTime = 0;
        bool inEndOfFrame = false;
    };

    explicit RoutineScheduler(const Times& times) : times_(times) {}
    ~RoutineScheduler();

    Ref<RoutineState> start(Component& owner, Routine routine, std::string name);
    void stop(const Ref<RoutineState>& routine);
    void stopNamed(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);

    // Frame phases: resume routines whose nextFrame / seconds wait is over, or those waiting
    // for the end of the frame.
    void resumeTimed();
    void resumeEndOfFrame();

    [[nodiscard]] std::size_t runningCount() const;

private:
    friend struct Wait;
    void resume(RoutineState& state);
    void cancel(RoutineState& state);
    void finish(RoutineState& state);
    void compact();

    const Times& times_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    bool needsCompaction_ = false;
};

}  // namespace sg
