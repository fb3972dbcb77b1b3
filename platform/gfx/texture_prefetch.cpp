/*
 * Decodes a fixed list of texture files on worker threads ahead of a main thread that takes them
 * in list order. One mutex guards entries, next, holding and stopping, and the condition variable
 * is notified after each change to them. Workers claim entries in order through next while holding
 * stays below maxHolding. Take drops earlier untaken entries, waits for its own entry and frees
 * its slot, which lets a worker claim another.
 */
#include "platform/gfx/texture_prefetch.h"

#include <sched.h>

#include <algorithm>
#include <utility>

#include "platform/gfx/mip_chain.h"

namespace {

// The processors this process may run on (a taskset limits them).
size_t UsableProcessors()
{
    cpu_set_t set;
    // If the affinity cannot be read, one processor is assumed. With no paths, the minimum below
    // still starts no workers.
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace

DecodedTexture DecodeTextureFile(const std::string& path)
{
    DecodedTexture texture;
    Image image;
    if (!LoadPng(path, &image, &texture.error, &texture.missing))
        return texture;
    // The scan stops at the first texel that is not grey or not opaque. It looks at level 0 before
    // the mip chain takes ownership of the image.
    texture.greyAndOpaque = true;
    for (size_t i = 0; i < image.rgba.size() && texture.greyAndOpaque; i += 4)
        texture.greyAndOpaque = image.rgba[i] == image.rgba[i + 1] && image.rgba[i] == image.rgba[i + 2] &&
                                image.rgba[i + 3] == 255;
    texture.levels = MakeMipChain(std::move(image));
    return texture;
}

TexturePrefetch::TexturePrefetch(std::vector<std::string> paths)
{
    for (std::string& path : paths)
        entries.push_back({std::move(path), State::kQueued, {}});
    const size_t workerCount = std::min(UsableProcessors(), entries.size());
    // A couple of decoded files wait for the main thread, no more.
    maxHolding = workerCount + 2;
    for (size_t i = 0; i < workerCount; ++i)
        workers.emplace_back(&TexturePrefetch::Work, this);
}

TexturePrefetch::~TexturePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void TexturePrefetch::Work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // stopping is checked first, so queued entries are abandoned once destruction begins.
        changed.wait(lock, [this] { return stopping || (next < entries.size() && holding < maxHolding); });
        if (stopping)
            return;
        Entry& entry = entries[next++];
        // An entry dropped before any worker claimed it holds no slot and is skipped.
        if (entry.state == State::kDropped)
            continue;
        entry.state = State::kDecoding;
        ++holding;
        // Decoding runs unlocked so other workers and Take can proceed. The entry reference stays
        // valid because entries is never resized after the constructor.
        lock.unlock();
        DecodedTexture texture = DecodeTextureFile(entry.path);
        lock.lock();
        // Drop leaves a decoding entry's slot counted. The worker frees that slot here and
        // discards its result.
        if (entry.state == State::kDropped) {
            --holding;
        } else {
            entry.texture = std::move(texture);
            entry.state = State::kDone;
        }
        changed.notify_all();
    }
}

void TexturePrefetch::Drop(Entry& entry)
{
    // Queued entries hold no slot. Decoding ones are released by their worker.
    if (entry.state == State::kDone)
        --holding;
    if (entry.state != State::kDecoding)  // a decoding entry is let go by its worker
        entry.texture = {};
    entry.state = State::kDropped;
}

bool TexturePrefetch::Take(const std::string& path, DecodedTexture* texture)
{
    std::unique_lock<std::mutex> lock(mutex);
    // With a repeated path, the earliest untaken entry is the one found.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.path == path && entry.state != State::kDropped;
    });
    if (found == entries.end())
        return false;
    for (auto earlier = entries.begin(); earlier != found; ++earlier)
        if (earlier->state != State::kDropped)
            Drop(*earlier);
    // The freed slots are announced before waiting, so a blocked worker can go on to claim the
    // entry being waited for.
    changed.notify_all();
    changed.wait(lock, [&] { return found->state == State::kDone; });
    *texture = std::move(found->texture);
    // Marking the entry dropped makes a second Take of the same path return false, and the
    // decrement frees its slot.
    found->state = State::kDropped;
    --holding;
    changed.notify_all();
    return true;
}
