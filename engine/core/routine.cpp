#include "engine/core/routine.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <new>

#include "engine/core/component.h"

namespace eng {

// --- frame pool: routines start and end often (every shot starts a glide) ---
namespace {

constexpr std::size_t kPoolGranule = 64;
constexpr std::size_t kPoolClasses = 32; // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kPoolClasses>& freeLists() {
    static std::array<FreeBlock*, kPoolClasses> lists{};
    return lists;
}

std::size_t sizeClass(std::size_t size) { return (size + kPoolGranule - 1) / kPoolGranule; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = sizeClass(size);
    if (cls >= kPoolClasses) return ::operator new(size);
    FreeBlock*& head = freeLists()[cls];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return ::operator new(cls * kPoolGranule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t cls = sizeClass(size);
    if (cls >= kPoolClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = freeLists()[cls];
    freeLists()[cls] = block;
}

void Routine::promise_type::unhandled_exception() { error = std::current_exception(); }

bool Routine::await_suspend(Handle parent) {
    auto& promise = parent.promise();
    return promise.scheduler->startChild(promise.slot, release());
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->wait(h.promise().slot, kind, duration);
}

bool RoutineHandle::running() const { return scheduler_ && scheduler_->running(id_); }

// --- scheduler ---

RoutineScheduler::RoutineScheduler() {
    slots_.resize(1); // slot 0 means "none"
    constexpr size_t kExpected = 256;
    for (auto* list : {&frameWaits_, &physicsWaits_, &endWaits_, &timedWaits_, &untilWaits_, &scratch_}) {
        list->reserve(kExpected);
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_) {
        if (s.handle) s.handle.destroy();
    }
}

uint32_t RoutineScheduler::adopt(Component& owner, Routine::Handle h) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.handle = h;
    s.owner = &owner;
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++owner.liveRoutines_;
    ++live_;
    return index;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t slot = adopt(owner, h);
    RoutineId id{slot, slots_[slot].generation};
    resume(slot);
    return RoutineHandle(this, id);
}

bool RoutineScheduler::running(RoutineId id) const {
    return id.index != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].handle && !slots_[id.index].stopRequested;
}

void RoutineScheduler::resume(uint32_t slot) {
    Routine::Handle h = slots_[slot].handle;
    slots_[slot].kind = WaitKind::None;
    slots_[slot].running = true;
    h.resume();
    // The body may have started routines: slots_ can have grown, so index again.
    slots_[slot].running = false;
    if (h.promise().error) {
        std::exception_ptr error = std::exchange(h.promise().error, nullptr);
        std::string what = "routine ended by an exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
        if (reportError) reportError(what);
        else std::fprintf(stderr, "%s\n", what.c_str());
    }
    if (h.done() || slots_[slot].stopRequested) finish(slot);
}

void RoutineScheduler::finish(uint32_t slot) {
    Slot& s = slots_[slot];
    uint32_t waiter = s.waiter, waiterGeneration = s.waiterGeneration;
    uint32_t child = s.child, childGeneration = s.childGeneration;
    Component* owner = s.owner;
    Routine::Handle h = s.handle;

    s.handle = {};
    s.owner = nullptr;
    s.waiter = s.child = 0;
    s.kind = WaitKind::None;
    s.stopRequested = false;
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(slot);
    --owner->liveRoutines_;
    --live_;

    // A routine stopped while awaiting a child takes the child with it.
    if (child && valid({child, childGeneration, 0})) {
        slots_[child].waiter = 0;
        stop({child, childGeneration});
    }
    h.destroy();

    if (waiter && valid({waiter, waiterGeneration, 0}) && slots_[waiter].kind == WaitKind::Child &&
        slots_[waiter].child == slot) {
        slots_[waiter].child = 0;
        resume(waiter);
    }
}

void RoutineScheduler::stop(RoutineId id) {
    if (!running(id)) return;
    Slot& s = slots_[id.index];
    if (s.running) {
        s.stopRequested = true; // ends at its next wait, once control is back here
        return;
    }
    finish(id.index);
}

void RoutineScheduler::stopAll(Component& owner) {
    if (owner.liveRoutines_ == 0) return;
    for (uint32_t i = 1; i < slots_.size() && owner.liveRoutines_ > 0; ++i) {
        if (slots_[i].handle && slots_[i].owner == &owner) stop({i, slots_[i].generation});
    }
}

void RoutineScheduler::wait(uint32_t slot, WaitKind kind, double duration) {
    Slot& s = slots_[slot];
    s.kind = kind;
    Entry e{slot, s.generation, 0};
    switch (kind) {
    case WaitKind::Frame:
        e.frame = framePhaseBegun_ ? frame_ + 1 : frame_;
        frameWaits_.push_back(e);
        break;
    case WaitKind::PhysicsStep:
        physicsWaits_.push_back(e);
        break;
    case WaitKind::EndOfFrame:
        endWaits_.push_back(e);
        break;
    case WaitKind::Seconds:
        s.wakeTime = scaledTime_ + duration;
        timedWaits_.push_back(e);
        break;
    case WaitKind::RealSeconds:
        s.wakeTime = realTime_ + duration;
        timedWaits_.push_back(e);
        break;
    default:
        assert(false && "wait kind is set through its own awaiter");
    }
}

void RoutineScheduler::waitUntil(uint32_t slot, void* awaiter, bool (*test)(void*)) {
    Slot& s = slots_[slot];
    s.kind = WaitKind::Until;
    s.until = awaiter;
    s.untilTest = test;
    untilWaits_.push_back({slot, s.generation, 0});
}

bool RoutineScheduler::startChild(uint32_t parentSlot, Routine::Handle child) {
    Component* owner = slots_[parentSlot].owner;
    uint32_t childSlot = adopt(*owner, child);
    uint32_t childGeneration = slots_[childSlot].generation;
    resume(childSlot);
    if (!valid({childSlot, childGeneration, 0})) return false; // done already: go on at once
    slots_[childSlot].waiter = parentSlot;
    slots_[childSlot].waiterGeneration = slots_[parentSlot].generation;
    slots_[parentSlot].kind = WaitKind::Child;
    slots_[parentSlot].child = childSlot;
    slots_[parentSlot].childGeneration = childGeneration;
    return true;
}

void RoutineScheduler::resumeList(std::vector<Entry>& list, std::vector<Entry>& scratch, WaitKind kind) {
    scratch.clear();
    scratch.swap(list); // routines that wait again land in the fresh list
    for (const Entry& e : scratch) {
        if (!valid(e) || slots_[e.slot].kind != kind) continue;
        bool due = true;
        switch (kind) {
        case WaitKind::Frame:
            due = frame_ >= e.frame;
            break;
        case WaitKind::Until:
            due = slots_[e.slot].untilTest(slots_[e.slot].until);
            break;
        default:
            break;
        }
        if (due) resume(e.slot);
        else list.push_back(e);
    }
    scratch.clear();
}

void RoutineScheduler::resumePhysicsStep() { resumeList(physicsWaits_, scratch_, WaitKind::PhysicsStep); }

void RoutineScheduler::resumeFrame(double scaledTime, double realTime) {
    setClock(scaledTime, realTime);
    resumeList(frameWaits_, scratch_, WaitKind::Frame);
    // Scaled and real waits share one list; resume each by its own kind.
    scratch_.clear();
    scratch_.swap(timedWaits_);
    for (const Entry& e : scratch_) {
        if (!valid(e)) continue;
        const Slot& s = slots_[e.slot];
        if (s.kind != WaitKind::Seconds && s.kind != WaitKind::RealSeconds) continue;
        double now = s.kind == WaitKind::Seconds ? scaledTime_ : realTime_;
        constexpr double kEpsilon = 1e-9; // sums of 1/60 s frames must not miss their frame
        if (now + kEpsilon >= s.wakeTime) resume(e.slot);
        else timedWaits_.push_back(e);
    }
    scratch_.clear();
    resumeList(untilWaits_, scratch_, WaitKind::Until);
}

void RoutineScheduler::resumeEndOfFrame() { resumeList(endWaits_, scratch_, WaitKind::EndOfFrame); }

} // namespace eng
