// The test binary's own global allocation functions. In a file of their own,
// so that the compiler does not pair their malloc and free with inlined new
// and delete expressions and warn.
#include "failingAllocation.h"

#include <cstdlib>
#include <new>

bool failNextAllocation = false;

void* operator new(std::size_t size) {
	if (failNextAllocation) {
		failNextAllocation = false;
		throw std::bad_alloc();
	}
	if (void* p = std::malloc(size ? size : 1)) return p;
	throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
