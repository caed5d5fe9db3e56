#pragma once

#include <cstdint>

// Heap allocations made by every thread of the process since it started.
// The counters never go down; take the difference of two readings.

// Calls of any form of operator new or operator new[].
uint64_t benchNewCount();

// Calls of malloc, calloc and realloc from any code (the C++ allocations among
// them, and the GL driver's, X's and GLFW's); aligned allocations are not
// counted. Always 0 when mallocCounted() is false.
uint64_t benchMallocCount();
bool benchMallocCounted();
// The same, made by the calling thread alone.
uint64_t benchThreadMallocCount();
