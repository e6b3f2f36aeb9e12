// Timed sequences as C++20 coroutines. A routine belongs to a component and ends
// when it returns, when it is stopped, or when its object is destroyed.
//
//   Routine Mover::push() {
//       while (true) {
//           co_await nextPhysicsStep();
//           ...
//       }
//   }
//   handle_ = startRoutine(push());     // runs at once up to its first wait
//
// Waits: nextFrame(), nextPhysicsStep(), endOfFrame(), seconds(s) (scaled time),
// realSeconds(s), until(condition), and `co_await child()` to run another routine
// to its end. Waiting allocates nothing; routine frames come from a pool.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Component;
class RoutineScheduler;

struct RoutineId {
    uint32_t index = 0; // 0 = none
    uint32_t generation = 0;
};

enum class WaitKind : uint8_t { None, Frame, PhysicsStep, EndOfFrame, Seconds, RealSeconds, Until, Child };

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::exception_ptr error;

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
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

    // Awaiting a routine runs it as a child of the awaiting one, to its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Held by an owner that may want to stop one routine later.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    RoutineId id() const { return id_; }

private:
    friend class RoutineScheduler;
    friend class Component;
    RoutineHandle(RoutineScheduler* s, RoutineId id) : scheduler_(s), id_(id) {}
    RoutineScheduler* scheduler_ = nullptr;
    RoutineId id_;
};

// --- awaitables ---
struct WaitAwaiter {
    WaitKind kind;
    double duration = 0.0;
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::Frame}; }
inline WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter seconds(double s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter realSeconds(double s) { return {WaitKind::RealSeconds, s}; }

template <class Condition>
struct UntilAwaiter {
    Condition condition;
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    static bool test(void* self) { return static_cast<UntilAwaiter*>(self)->condition(); }
};

template <class Condition>
UntilAwaiter<Condition> until(Condition condition) {
    return {std::move(condition)};
}

// Runs every routine of one engine: the frame loop resumes each wait kind at its phase.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(Component& owner);
    bool running(RoutineId id) const;
    size_t liveCount() const { return live_; }
    size_t liveCount(const Component& owner) const;

    // Frame-loop phases. beginFramePhase marks the point after which a
    // "next frame" wait means the following frame.
    void beginFrame(uint64_t frame) { frame_ = frame; framePhaseBegun_ = false; }
    void beginFramePhase() { framePhaseBegun_ = true; }
    void resumePhysicsStep();
    void resumeFrame(double scaledTime, double realTime);
    void resumeEndOfFrame();

    // Used by the awaitables. A routine waiting again the way it was just
    // resumed keeps its list entry: the common loop costs no list work.
    void wait(uint32_t slot, WaitKind kind, double duration) {
        Slot& s = slots_[slot];
        if (s.keptIn == kind) {
            s.kind = kind;
            return;
        }
        addWait(slot, kind, duration);
    }
    void waitUntil(uint32_t slot, void* awaiter, bool (*test)(void*));
    bool startChild(uint32_t parentSlot, Routine::Handle child);
    // Where a routine's unhandled exception is reported; the routine then ends.
    std::function<void(const std::string&)> reportError;

    void setClock(double scaledTime, double realTime) {
        scaledTime_ = scaledTime;
        realTime_ = realTime;
    }

private:
    struct Slot {
        // Hot: touched on every resume.
        Routine::Handle handle;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        WaitKind keptIn = WaitKind::None; // list walk that keeps its entry if it waits the same way again
        bool running = false;
        bool stopRequested = false;
        // Cold.
        Component* owner = nullptr;
        uint32_t ownerNext = 0, ownerPrev = 0; // this owner's routines, for stopAll
        uint32_t waiter = 0;        // slot of the routine awaiting this one
        uint32_t waiterGeneration = 0;
        uint32_t child = 0;         // slot of the routine this one awaits
        uint32_t childGeneration = 0;
        double wakeTime = 0.0;
        void* until = nullptr;
        bool (*untilTest)(void*) = nullptr;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
        uint64_t frame; // frame waits: the first frame whose frame phase may resume it
    };

    uint32_t adopt(Component& owner, Routine::Handle h);
    void resume(uint32_t slot);
    void afterResume(uint32_t slot);
    void addWait(uint32_t slot, WaitKind kind, double duration);
    void finish(uint32_t slot);
    std::vector<Entry>& listFor(WaitKind kind);
    bool valid(Entry e) const { return e.slot < slots_.size() && slots_[e.slot].generation == e.generation && slots_[e.slot].handle; }
    void resumeList(std::vector<Entry>& list, WaitKind kind);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    // Timed waits sit in min-heaps by wake time, so routines that sleep cost
    // nothing per frame until they are due.
    struct TimedEntry {
        double wakeTime;
        uint64_t order; // first come, first resumed among equal times
        uint32_t slot;
        uint32_t generation;
    };
    void resumeTimed(std::vector<TimedEntry>& heap, double now, WaitKind kind);

    std::vector<Entry> frameWaits_, physicsWaits_, endWaits_, untilWaits_;
    std::vector<TimedEntry> scaledHeap_, realHeap_;
    std::vector<Entry> scratch_; // due timed waits
    uint64_t timedOrder_ = 0;
    size_t live_ = 0;
    uint64_t frame_ = 0;
    bool framePhaseBegun_ = false;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
};

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->wait(h.promise().slot, kind, duration);
}

template <class Condition>
void UntilAwaiter<Condition>::await_suspend(Routine::Handle h) {
    h.promise().scheduler->waitUntil(h.promise().slot, this, &UntilAwaiter::test);
}

} // namespace eng
