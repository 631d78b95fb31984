// Counts heap allocations made by the process, for benchmarks that must not allocate in a
// steady-state frame. Include in exactly one source file of a benchmark executable.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// Replacing the global allocation functions with malloc/free is deliberate here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace fd::bench {
inline std::atomic<long long> allocations{0};
}  // namespace fd::bench

void* operator new(std::size_t n) {
    fd::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
