#pragma once
// The most heap a piece of work holds at once, counted from every allocation made while
// it runs, on its thread and those it starts. In the normal build each block counts with
// what malloc adds to it (its usable size and two header words, at least what glibc
// takes); under the address sanitizer, whose allocator keeps its own books, each counts
// as asked for.
#include <cstddef>
#include <functional>

namespace testheap {

// The peak, above what was held as the work began, of the heap held.
size_t PeakGrowth(const std::function<void()>& work);

}  // namespace testheap
