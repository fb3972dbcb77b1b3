#pragma once
// The most heap a piece of work holds at once, counted from every allocation the calling
// thread makes while it runs. In the normal build each block counts with what malloc adds
// to it (its usable size and two header words, at least what glibc takes); under the
// address sanitizer, whose allocator keeps its own books, each counts as asked for.
#include <cstddef>
#include <functional>

namespace testheap {

// The peak, above what the thread held as the work began, of the heap it held.
size_t PeakGrowth(const std::function<void()>& work);

}  // namespace testheap
