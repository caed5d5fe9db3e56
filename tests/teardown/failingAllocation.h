#pragma once

// Set to make the next operator new of this test binary throw std::bad_alloc;
// it clears itself when it does.
extern bool failNextAllocation;
