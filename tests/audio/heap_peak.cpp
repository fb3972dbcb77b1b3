/*
 * Measures the most heap held while a callback runs. PeakGrowth zeroes the running total and peak,
 * turns counting on around the work, and then reads the peak. Under the address sanitizer,
 * allocator hooks feed Count. Otherwise malloc and its kin are replaced here and forward to
 * glibc's __libc_ functions, charging each block its usable size plus two size_t words.
 */
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

namespace {

// Every thread's, since libvorbis builds its decoders on a thread of their own.
std::atomic<bool> gCounting{false};
std::atomic<long long> gHeld{0};
std::atomic<long long> gPeak{0};

void Count(long long bytes)
{
    if (!gCounting.load(std::memory_order_relaxed))
        return;
    const long long held = gHeld.fetch_add(bytes) + bytes;
    // A failed compare_exchange_weak reloads peak, so the loop retries until the stored peak is at
    // least held or this thread stored held itself. Threads racing still leave the largest total
    // seen.
    for (long long peak = gPeak.load(); held > peak && !gPeak.compare_exchange_weak(peak, held);) {
    }
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                          void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);

namespace {

void OnMalloc(const volatile void*, size_t bytes)
{
    Count(static_cast<long long>(bytes));
}

void OnFree(const volatile void* block)
{
    Count(-static_cast<long long>(__sanitizer_get_allocated_size(block)));
}

void StartCounting()
{
    // A function-local static installs the hooks only once, however many times PeakGrowth runs.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
}

}  // namespace

#else

// glibc's own allocator, under the names the program's calls reach it by.
extern "C" {
void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t bytes);
void* __libc_realloc(void* block, size_t bytes);
void* __libc_memalign(size_t alignment, size_t bytes);
void __libc_free(void* block);
}

namespace {

long long Taken(void* block)
{
    // A null block counts zero, so free(nullptr) and a failed allocation leave the total alone. On
    // a 64-bit build, a usable size of 24 counts as 40 bytes.
    return block ? static_cast<long long>(malloc_usable_size(block) + 2 * sizeof(size_t)) : 0;
}

void* Counted(void* block)
{
    Count(Taken(block));
    return block;
}

void StartCounting() {}

}  // namespace

extern "C" {

void* malloc(size_t bytes)
{
    return Counted(__libc_malloc(bytes));
}

void* calloc(size_t count, size_t bytes)
{
    return Counted(__libc_calloc(count, bytes));
}

// A block that moves is held twice for a moment: the new one is counted before the old goes.
void* realloc(void* block, size_t bytes)
{
    const long long before = Taken(block);
    void* moved = __libc_realloc(block, bytes);
    // Counts only when a block came back or zero bytes were asked for. A failed realloc keeps the
    // old block, so the total stays as it was.
    if (moved || bytes == 0) {
        Count(Taken(moved));
        Count(-before);
    }
    return moved;
}

void free(void* block)
{
    Count(-Taken(block));
    __libc_free(block);
}

void* memalign(size_t alignment, size_t bytes)
{
    return Counted(__libc_memalign(alignment, bytes));
}

void* aligned_alloc(size_t alignment, size_t bytes)
{
    return memalign(alignment, bytes);
}

int posix_memalign(void** block, size_t alignment, size_t bytes)
{
    *block = memalign(alignment, bytes);
    return *block || bytes == 0 ? 0 : ENOMEM;
}

}  // extern "C"

#endif

namespace testheap {

size_t PeakGrowth(const std::function<void()>& work)
{
    StartCounting();
    gHeld = 0;
    gPeak = 0;
    gCounting = true;
    work();
    gCounting = false;
    return static_cast<size_t>(gPeak.load());
}

}  // namespace testheap
