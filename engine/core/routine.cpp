/*
 * Runs coroutines that suspend themselves on a wait and are resumed by the phase that serves that
 * wait. A started routine gets a slot, joins its owner's linked chain and runs at once. Its
 * awaiters then file it in a wait list, a timed heap or a parent-child link, and the resume
 * functions walk those. Slots are reused, so list entries and ids carry a generation, and one that
 * no longer matches is ignored instead of being searched for and removed. Calls can re-enter the
 * scheduler from inside a routine, which is why slots are looked up again after each resume.
 */
#include "engine/core/routine.h"

#include <algorithm>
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

// The link is stored in the unused block itself, so a free list needs no memory of its own.
struct FreeBlock {
    FreeBlock* next;
};

// One set of lists serves all schedulers in the program and has no lock, so routine frames must be
// made and destroyed by one thread at a time.
std::array<FreeBlock*, kPoolClasses>& freeLists() {
    static std::array<FreeBlock*, kPoolClasses> lists{};
    return lists;
}

// Rounds up to whole granules: 64 bytes give class 1, 65 bytes give class 2.
std::size_t sizeClass(std::size_t size) { return (size + kPoolGranule - 1) / kPoolGranule; }

// Heap order: the earliest wake time (then the earliest wait) on top.
constexpr auto laterFirst = [](const auto& a, const auto& b) {
    // The standard heap functions put the greatest element on top, so the comparison is reversed
    // to bring the smallest time there.
    return a.wakeTime != b.wakeTime ? a.wakeTime > b.wakeTime : a.order > b.order;
};

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = sizeClass(size);
    if (cls >= kPoolClasses) return ::operator new(size);
    FreeBlock*& head = freeLists()[cls];
    if (!head) {
        // Carve a whole slab: frames made one after another sit side by side, so a
        // phase resuming them in order walks memory the cache has already fetched.
        constexpr std::size_t kSlabBytes = 16 * 1024;
        // A 200-byte frame is class 4, so blocks are 256 bytes and a slab holds 64 of them. For
        // class 20 (1280 bytes) the division gives 12, and the minimum of 16 applies.
        const std::size_t blockBytes = cls * kPoolGranule;
        const std::size_t blocks = std::max<std::size_t>(16, kSlabBytes / blockBytes);
        auto* slab = static_cast<unsigned char*>(::operator new(blocks * blockBytes));
        // Linked from the last block to the first, so the list hands them out in rising address
        // order.
        for (std::size_t i = blocks; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockBytes);
            block->next = head;
            head = block;
        }
    }
    FreeBlock* block = head;
    head = block->next;
    return block;
}

// The size must lead to the same class as it did in operator new, because the block carries no
// record of where it came from. Pooled blocks go back to their list for reuse, and slabs are not
// returned to the heap.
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

// Stored here so that it does not escape from h.resume() into the scheduler. The coroutine then
// moves on to its final suspend point, and afterResume() reports the error.
void Routine::promise_type::unhandled_exception() { error = std::current_exception(); }

// release() hands the child's frame to the scheduler, so this Routine's destructor will not
// destroy it too. Returning false lets the parent go on without suspending, which happens when the
// child ended during its first run.
bool Routine::await_suspend(Handle parent) {
    auto& promise = parent.promise();
    return promise.scheduler->startChild(promise.slot, release());
}

bool RoutineHandle::running() const { return scheduler_ && scheduler_->running(id_); }

// --- scheduler ---

RoutineScheduler::RoutineScheduler() {
    slots_.resize(1); // slot 0 means "none"
    constexpr size_t kExpected = 256;
    for (auto* list : {&frameWaits_, &physicsWaits_, &endWaits_, &untilWaits_, &scratch_}) {
        list->reserve(kExpected);
    }
    scaledHeap_.reserve(kExpected);
    realHeap_.reserve(kExpected);
}

// Destroying a suspended frame also runs the destructors of the locals it holds.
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
    // The generation outlives the reset. If it went back to 1, an old id or list entry for this
    // slot could match the new routine.
    Slot& s = slots_[index];
    uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.handle = h;
    s.owner = &owner;
    // The awaiters find the scheduler and slot through the promise, so both must be set before the
    // first resume.
    h.promise().scheduler = this;
    h.promise().slot = index;
    // New routines go to the front of the owner's chain, so a walk meets the newest first.
    s.ownerNext = owner.firstRoutine_;
    if (owner.firstRoutine_) slots_[owner.firstRoutine_].ownerPrev = index;
    owner.firstRoutine_ = index;
    ++live_;
    return index;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t slot = adopt(owner, h);
    // The id is taken before the first run, because a routine that ends in that run changes its
    // slot's generation. The handle returned then simply reports that it is not running.
    RoutineId id{slot, slots_[slot].generation};
    resume(slot);
    return RoutineHandle(this, id);
}

// False as soon as a stop is requested, even while the body is still executing. Index 0 and stale
// generations also give false.
bool RoutineScheduler::running(RoutineId id) const {
    return id.index != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].handle && !slots_[id.index].stopRequested;
}

void RoutineScheduler::resume(uint32_t slot) {
    Routine::Handle h = slots_[slot].handle;
    slots_[slot].kind = WaitKind::None;
    // While this is set, stop() only marks the routine, so its slot and frame cannot be freed
    // while its body is executing.
    slots_[slot].running = true;
    h.resume();
    // The body may have started routines: slots_ can have grown, so index again.
    Slot& s = slots_[slot];
    s.running = false;
    if (s.stopRequested || h.done() || h.promise().error) [[unlikely]] afterResume(slot);
}

void RoutineScheduler::afterResume(uint32_t slot) {
    Routine::Handle h = slots_[slot].handle;
    if (h.promise().error) {
        // Taken out of the promise so that the error is reported once. Anything not derived from
        // std::exception is reported with the general text alone.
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

size_t RoutineScheduler::liveCount(const Component& owner) const {
    size_t n = 0;
    for (uint32_t i = owner.firstRoutine_; i; i = slots_[i].ownerNext) ++n;
    return n;
}

// Frees the slot first and only then runs outside code: stopping the child, destroying the frame,
// resuming the waiter. Any of these may start or stop routines, so everything needed later is
// copied out beforehand and s is not used after the slot is released.
void RoutineScheduler::finish(uint32_t slot) {
    Slot& s = slots_[slot];
    uint32_t waiter = s.waiter, waiterGeneration = s.waiterGeneration;
    uint32_t child = s.child, childGeneration = s.childGeneration;
    Component* owner = s.owner;
    Routine::Handle h = s.handle;

    if (s.ownerPrev) slots_[s.ownerPrev].ownerNext = s.ownerNext;
    else owner->firstRoutine_ = s.ownerNext;
    if (s.ownerNext) slots_[s.ownerNext].ownerPrev = s.ownerPrev;
    s.handle = {};
    s.owner = nullptr;
    s.ownerNext = s.ownerPrev = 0;
    s.waiter = s.child = 0;
    s.kind = WaitKind::None;
    s.keptIn = WaitKind::None;
    s.stopRequested = false;
    // Makes every id and list entry for the old routine stale. Zero is skipped on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(slot);
    --live_;

    // A routine stopped while awaiting a child takes the child with it.
    if (child && valid({child, childGeneration, 0})) {
        // The link is cut first, so the child's own finish() does not try to resume the routine
        // that is ending here.
        slots_[child].waiter = 0;
        stop({child, childGeneration});
    }
    h.destroy();

    // The waiter is resumed only if it is the same routine and still waits for this slot. It may
    // have been stopped in the meantime.
    if (waiter && valid({waiter, waiterGeneration, 0}) && slots_[waiter].kind == WaitKind::Child &&
        slots_[waiter].child == slot) {
        slots_[waiter].child = 0;
        resume(waiter);
    }
}

// A suspended routine ends inside this call, which destroys its frame and may resume the routine
// awaiting it. Stale or empty ids do nothing.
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
    // Stopping one may resume a waiter that changes this owner's chain: start over then.
    bool again = true;
    while (again) {
        again = false;
        for (uint32_t i = owner.firstRoutine_; i;) {
            // Read before stop(), because finish() clears the links of the slot. Example: a child
            // stands before its parent in the chain; stopping it resumes the parent, which may
            // return, and the saved generation then no longer matches.
            uint32_t next = slots_[i].ownerNext;
            uint32_t nextGeneration = next ? slots_[next].generation : 0;
            if (!slots_[i].stopRequested) stop({i, slots_[i].generation});
            if (next && (slots_[next].generation != nextGeneration || !slots_[next].handle)) {
                again = true;
                break;
            }
            i = next;
        }
    }
}

std::vector<RoutineScheduler::Entry>& RoutineScheduler::listFor(WaitKind kind) {
    switch (kind) {
    case WaitKind::Frame: return frameWaits_;
    case WaitKind::PhysicsStep: return physicsWaits_;
    case WaitKind::EndOfFrame: return endWaits_;
    default: return untilWaits_;
    }
}

void RoutineScheduler::addWait(uint32_t slot, WaitKind kind, double duration) {
    Slot& s = slots_[slot];
    s.kind = kind;
    switch (kind) {
    case WaitKind::Frame:
    case WaitKind::PhysicsStep:
    case WaitKind::EndOfFrame: {
        // If frame 10 has begun its frame phase, the entry says 11. Before that point it says 10,
        // and the routine is resumed in the same frame.
        uint64_t frame = kind == WaitKind::Frame && framePhaseBegun_ ? frame_ + 1 : frame_;
        listFor(kind).push_back({slot, s.generation, frame});
        break;
    }
    case WaitKind::Seconds:
        // Counted from the clock last set, so at 2.0 s a wait of 0.5 s is due at 2.5 s.
        s.wakeTime = scaledTime_ + duration;
        scaledHeap_.push_back({s.wakeTime, timedOrder_++, slot, s.generation});
        std::push_heap(scaledHeap_.begin(), scaledHeap_.end(), laterFirst);
        break;
    case WaitKind::RealSeconds:
        s.wakeTime = realTime_ + duration;
        realHeap_.push_back({s.wakeTime, timedOrder_++, slot, s.generation});
        std::push_heap(realHeap_.begin(), realHeap_.end(), laterFirst);
        break;
    default:
        assert(false && "wait kind is set through its own awaiter");
    }
}

// The awaiter lives in the suspended coroutine's frame, so the raw pointer stays valid for as long
// as the routine waits. When resumeList() is keeping the entry already, adding another would list
// the routine twice.
void RoutineScheduler::waitUntil(uint32_t slot, void* awaiter, bool (*test)(void*)) {
    Slot& s = slots_[slot];
    s.kind = WaitKind::Until;
    s.until = awaiter;
    s.untilTest = test;
    if (s.keptIn != WaitKind::Until) untilWaits_.push_back({slot, s.generation, 0});
}

bool RoutineScheduler::startChild(uint32_t parentSlot, Routine::Handle child) {
    // Read before adopt(), which may grow slots_. The child belongs to the parent's owner, so
    // stopAll() reaches both.
    Component* owner = slots_[parentSlot].owner;
    uint32_t childSlot = adopt(*owner, child);
    uint32_t childGeneration = slots_[childSlot].generation;
    resume(childSlot);
    if (!valid({childSlot, childGeneration, 0})) return false; // done already: go on at once
    // Linked only after the child's first run. A child that ends at once therefore has no waiter,
    // and finish() does not resume a parent that is still executing.
    slots_[childSlot].waiter = parentSlot;
    slots_[childSlot].waiterGeneration = slots_[parentSlot].generation;
    slots_[parentSlot].kind = WaitKind::Child;
    slots_[parentSlot].child = childSlot;
    slots_[parentSlot].childGeneration = childGeneration;
    return true;
}

void RoutineScheduler::resumeList(std::vector<Entry>& list, WaitKind kind) {
    // Walked in place: an entry whose routine waits the same way again stays
    // (compacted towards the front); routines that start waiting during the walk
    // are appended and wait for the next walk.
    const size_t count = list.size();
    // Example: of A, B and C, A ends, B waits the same way again, C changes its wait, and D is
    // appended meanwhile. B moves to the front, kept is 1, and the erase at the end leaves B, D.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // A copy, since a push_back during resume() may reallocate the list.
        Entry e = list[i];
        if (e.slot >= slots_.size()) continue;
        {
            Slot& s = slots_[e.slot];
            // Entries of routines that were stopped or now wait for something else are dropped
            // here.
            if (s.generation != e.generation || !s.handle || s.kind != kind) continue;
            bool due = true;
            if (kind == WaitKind::Frame) due = frame_ >= e.frame;
            else if (kind == WaitKind::Until) due = s.untilTest(s.until);
            if (!due) {
                list[kept++] = e;
                continue;
            }
            // Tells wait() and waitUntil() that this walk holds on to the entry, so they add none.
            s.keptIn = kind;
        }
        resume(e.slot);
        Slot& s = slots_[e.slot]; // resume may have grown slots_
        if (s.generation == e.generation && s.handle) {
            s.keptIn = WaitKind::None;
            if (s.kind == kind) {
                // Only frame waits read this; it keeps the routine from being resumed twice in one
                // frame.
                e.frame = frame_ + 1;
                list[kept++] = e;
            }
        }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::resumePhysicsStep() { resumeList(physicsWaits_, WaitKind::PhysicsStep); }

void RoutineScheduler::resumeFrame(double scaledTime, double realTime) {
    // Set first, since timed waits begun by the routines resumed below are counted from it. The
    // order of the lists matters too: a routine resumed from a frame wait that then waits 0 s is
    // due again within this same call.
    setClock(scaledTime, realTime);
    resumeList(frameWaits_, WaitKind::Frame);
    resumeTimed(scaledHeap_, scaledTime_, WaitKind::Seconds);
    resumeTimed(realHeap_, realTime_, WaitKind::RealSeconds);
    resumeList(untilWaits_, WaitKind::Until);
}

void RoutineScheduler::resumeTimed(std::vector<TimedEntry>& heap, double now, WaitKind kind) {
    constexpr double kEpsilon = 1e-9; // sums of 1/60 s frames must not miss their frame
    // Take every due entry first: a routine that waits 0 s again resumes next frame.
    scratch_.clear();
    while (!heap.empty() && heap.front().wakeTime <= now + kEpsilon) {
        // Popping yields time order, then request order: wake times 1.0 (order 3), 0.5 (order 7)
        // and 1.0 (order 2) come out as 7, 2, 3.
        std::pop_heap(heap.begin(), heap.end(), laterFirst);
        scratch_.push_back({heap.back().slot, heap.back().generation, 0});
        heap.pop_back();
    }
    for (const Entry& e : scratch_) {
        // A routine resumed earlier in this loop may have stopped a later one, so each entry is
        // checked just before its turn.
        if (valid(e) && slots_[e.slot].kind == kind) resume(e.slot);
    }
    scratch_.clear();
}

void RoutineScheduler::resumeEndOfFrame() { resumeList(endWaits_, WaitKind::EndOfFrame); }

} // namespace eng
