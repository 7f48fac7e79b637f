/*
 * Runs coroutines in steps, driven by the frame phases. start takes over the coroutine's frame,
 * files it in a RoutineState and runs it to its first wait. Each wait writes its kind and due time
 * into that shared state, which resumeTimed and resumeEndOfFrame later test before resuming.
 * Nested routines use the state of the outermost one and pass control through current_ and
 * handOver_. Ending has two stages: finish destroys the coroutine and empties its handles, and
 * compact erases the entry after a phase has gone through the list.
 */
#include "platform/routine.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

namespace {
// Timers are compared with a little slack so that a wait of k frames' worth of seconds ends
// on frame k even when the frame times do not add up exactly.
constexpr double timeSlack = 1e-6;
}  // namespace

// The old coroutine is destroyed first, and the source is emptied so that only one Routine
// destroys the frame.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    // The outermost routine has no continuation, so no hand-over is asked for and the loop in
    // RoutineScheduler::resume stops with root_ done.
    if (promise.continuation && promise.state) {
        promise.state->current_ = promise.continuation;
        promise.state->handOver_ = true;
    }
}

bool Routine::await_suspend(Handle awaiting) noexcept {
    auto& promise = handle_.promise();
    // The nested routine takes over the awaiting one's state, so its waits are recorded in the
    // same scheduler entry.
    promise.state = awaiting.promise().state;
    promise.continuation = awaiting;
    if (!promise.state) {
        // Outside any scheduler nothing resumes it later: it runs as far as it gets at once.
        handle_.resume();
        // False lets the awaiting routine go on at once; true leaves it suspended because the
        // nested one stopped at a wait.
        return !handle_.done();
    }
    promise.state->current_ = handle_;
    promise.state->handOver_ = true;
    return true;
}

void Routine::await_resume() {
    // A nested failure reappears in the awaiting routine, which may catch it. Uncaught, it climbs
    // level by level to the outermost promise, where RoutineScheduler::resume logs it.
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

void Wait::await_suspend(Routine::Handle h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) return;
    const auto& times = state->scheduler_->times_;
    state->current_ = h;
    state->wait_ = kind;
    switch (kind) {
        case WaitKind::NextFrame:
            state->resumeFrame_ = times.frame + 1;
            break;
        case WaitKind::Seconds:
            // With frame 10 and time 2.0, seconds(0.5) sets frame 11 and wake time 2.5. Both must
            // be reached, which is why a wait of 0 still lasts a frame.
            state->resumeFrame_ = times.frame + 1;
            state->wakeAt_ = times.time + seconds;
            break;
        case WaitKind::RealSeconds:
            state->resumeFrame_ = times.frame + 1;
            state->wakeAt_ = times.realTime + seconds;
            break;
        case WaitKind::EndOfFrame:
            // In frame 10 this gives 10 before the end-of-frame phase, but 11 when the wait begins
            // inside it.
            state->resumeFrame_ = times.inEndOfFrame ? times.frame + 1 : times.frame;
            break;
        case WaitKind::None:
            break;
    }
}

RoutineState::~RoutineState() {
    if (root_) root_.destroy();
}

// Destroying a suspended coroutine runs the destructors of its live locals; doing it here means
// the scheduler's members still exist at that time.
RoutineScheduler::~RoutineScheduler() {
    for (auto& state : routines_)
        if (!state->finished_) finish(*state);
}

Ref<RoutineState> RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    // A Routine is suspended from its creation, so when refused none of its body has run, and the
    // parameter destroys its frame.
    if (!owner.activeAndEnabled()) {
        Log::warning("routine '" + name + "' not started: " + owner.gameObject().path() + " is inactive");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->scheduler_ = this;
    state->owner_ = Ref<Component>(owner);
    state->name_ = std::move(name);
    state->root_ = routine.release();
    if (!state->root_) return {};
    // Must be set before the first resume, because waits and nested routines find the scheduler
    // through it.
    state->root_.promise().state = state.get();
    state->current_ = state->root_;
    RoutineState& ref = *state;
    // Listed before it runs, so that stopAll can find it during its first step. The entry has its
    // own heap allocation, so ref stays valid if that step starts more routines and the vector
    // grows.
    routines_.push_back(std::move(state));
    resume(ref);
    if (ref.finished_) return {};
    return Ref<RoutineState>(ref);
}

void RoutineScheduler::resume(RoutineState& state) {
    state.running_ = true;
    state.wait_ = WaitKind::None;
    // If A awaits B, A returns here, B is resumed from here, and at B's end A is resumed again,
    // all at one stack depth. A real wait leaves handOver_ false and ends the loop. Cancellation
    // is looked at only afterwards, so a cancelled routine still goes on through hand-overs up to
    // its next wait.
    do {
        state.handOver_ = false;
        state.current_.resume();
    } while (state.handOver_);
    state.running_ = false;
    // Tested before cancelled_, so an exception from the last step is logged even if the routine
    // was cancelled during it.
    if (state.root_.done()) {
        if (auto e = state.root_.promise().exception) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                Log::error("routine '" + state.name_ + "' failed: " + error.what());
            } catch (...) {
                Log::error("routine '" + state.name_ + "' failed");
            }
        }
        finish(state);
    } else if (state.cancelled_) {
        finish(state);
    }
}

void RoutineScheduler::cancel(RoutineState& state) {
    if (state.finished_) return;
    state.cancelled_ = true;
    // A running coroutine must not be destroyed, so it is only marked here and resume finishes it
    // once the step returns.
    if (!state.running_) finish(state);
}

void RoutineScheduler::finish(RoutineState& state) {
    if (state.root_) {
        auto root = state.root_;
        // Cleared before destroy, because destructors in the frame may stop this same routine
        // again; the nested finish then finds no root and cannot destroy it twice.
        state.root_ = {};
        root.destroy();
    }
    state.finished_ = true;
    state.expireHandles();
    needsCompaction_ = true;
}

void RoutineScheduler::stop(const Ref<RoutineState>& routine) {
    // An ended routine's handle reads empty, so stopping it again does nothing.
    if (auto* state = routine.get()) cancel(*state);
}

void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
    // Indexing stays valid if cancelling leads to new routines being added. Nothing is erased
    // here, so positions do not shift.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto& state = *routines_[i];
        if (!state.finished_ && state.owner_.get() == &owner && state.name_ == name) cancel(state);
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto& state = *routines_[i];
        if (!state.finished_ && state.owner_.get() == &owner) cancel(state);
    }
}

void RoutineScheduler::resumeTimed() {
    // Routines started during this pass lie beyond count and are left for a later one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (state.finished_ || state.running_ || times_.frame < state.resumeFrame_) continue;
        // The owner is gone, so the routine is ended instead of being resumed.
        if (!state.owner_) {
            cancel(state);
            continue;
        }
        bool due = false;
        switch (state.wait_) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Seconds:
                due = times_.time + timeSlack >= state.wakeAt_;
                break;
            case WaitKind::RealSeconds:
                due = times_.realTime + timeSlack >= state.wakeAt_;
                break;
            // End-of-frame waits are never due here; resumeEndOfFrame handles them.
            default:
                break;
        }
        if (due) resume(state);
    }
    // Erasing waits until the loop is over, since it would shift indexes and free states still
    // referred to.
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (state.finished_ || state.running_ || state.wait_ != WaitKind::EndOfFrame) continue;
        if (times_.frame < state.resumeFrame_) continue;
        if (!state.owner_) {
            cancel(state);
            continue;
        }
        resume(state);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // The remaining entries keep their relative order, and so the order in which routines run.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->finished_; });
}

// Finished entries can still be in the list until the next compact, so they are left out of the
// count.
std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished_; }));
}

}  // namespace sg
