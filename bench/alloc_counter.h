// Counts heap allocations in a benchmark program, to show a hot path allocates nothing,
// and the bytes live on the heap through operator new, to show a long run does not grow.
// Include in exactly one file of the program: it replaces the global operator new.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};
// Usable bytes of the blocks operator new handed out and delete has not taken back.
inline std::atomic<long> liveBytes{0};
} // namespace bench

// Not inlined, so GCC does not pair the malloc and free inside and call them mismatched.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        bench::liveBytes.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) bench::liveBytes.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
