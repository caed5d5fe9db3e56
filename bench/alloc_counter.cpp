/*
 * Counts heap allocations for the benchmarks by replacing every global form of operator new and
 * delete and, when NODESCENE_COUNT_MALLOC is set, malloc, calloc, realloc and free. Each operator
 * new adds one to newCount and takes its memory from malloc or posix_memalign. With malloc
 * counting on, a plain new therefore also adds one to mallocCount and to the thread's count, while
 * an aligned one does not. Each delete hands its pointer to free, which releases memory from
 * either source. The counters only grow and are read with relaxed loads, so callers compare two
 * readings.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so they count from before the first constructor runs.
std::atomic<uint64_t> newCount{0};
std::atomic<uint64_t> mallocCount{0};
// In the executable's own static TLS: reading and counting it allocates nothing.
thread_local uint64_t threadMallocCount = 0;

// Counts the call before trying, so a new that ends in bad_alloc still counts. A zero size becomes
// 1 so that each new returns a distinct pointer. While malloc fails, the installed new handler
// runs and the allocation is retried; with no handler, bad_alloc is thrown.
void* allocate(std::size_t size) {
	newCount.fetch_add(1, std::memory_order_relaxed);
	if (size == 0) size = 1;
	for (;;) {
		if (void* p = std::malloc(size)) return p;
		std::new_handler handler = std::get_new_handler();
		if (!handler) throw std::bad_alloc();
		handler();
	}
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
	newCount.fetch_add(1, std::memory_order_relaxed);
	std::size_t align = static_cast<std::size_t>(alignment);
	// posix_memalign rejects alignments below sizeof(void*), so a request for 4 becomes 8 where
	// pointers take 8 bytes.
	if (align < sizeof(void*)) align = sizeof(void*);
	if (size == 0) size = 1;
	for (;;) {
		void* p = nullptr;
		if (posix_memalign(&p, align, size) == 0) return p;
		std::new_handler handler = std::get_new_handler();
		if (!handler) throw std::bad_alloc();
		handler();
	}
}

// The nothrow forms reuse the throwing path and turn any exception, bad_alloc or one from a new
// handler, into a null return; the call is still counted once.
template <class Allocate>
void* allocateNoThrow(Allocate allocateOrThrow) noexcept {
	try {
		return allocateOrThrow();
	} catch (...) {
		return nullptr;
	}
}

} // namespace

uint64_t benchNewCount() { return newCount.load(std::memory_order_relaxed); }
uint64_t benchMallocCount() { return mallocCount.load(std::memory_order_relaxed); }
uint64_t benchThreadMallocCount() { return threadMallocCount; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
	return allocateNoThrow([size] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
	return allocateNoThrow([size] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
	return allocateNoThrow([size, alignment] { return allocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
	return allocateNoThrow([size, alignment] { return allocateAligned(size, alignment); });
}

// The sized and aligned variants ignore their extra arguments: free needs only the pointer.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#if NODESCENE_COUNT_MALLOC

bool benchMallocCounted() { return true; }

// glibc's allocator under its own names: the definitions below replace malloc,
// calloc, realloc and free for the whole process, shared libraries included,
// and hand every call on to it. memalign and the other aligned forms stay
// glibc's own, which is the same allocator, so either free releases them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

// Counted before the call, so failing calls count too; the operator new above reaches here through
// std::malloc.
void* malloc(std::size_t size) noexcept {
	mallocCount.fetch_add(1, std::memory_order_relaxed);
	++threadMallocCount;
	return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
	mallocCount.fetch_add(1, std::memory_order_relaxed);
	++threadMallocCount;
	return __libc_calloc(count, size);
}

// Each realloc counts as one allocation, whether it grows, shrinks or starts from a null pointer.
void* realloc(void* p, std::size_t size) noexcept {
	mallocCount.fetch_add(1, std::memory_order_relaxed);
	++threadMallocCount;
	return __libc_realloc(p, size);
}

// Frees are not counted: the counters measure allocations only.
void free(void* p) noexcept { __libc_free(p); }
}

#else

bool benchMallocCounted() { return false; }

#endif
