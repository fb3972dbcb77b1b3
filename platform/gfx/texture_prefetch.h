#pragma once
// Texture files decoded ahead on worker threads: the start-up names the files it is
// about to load, in its order, and takes each one when it gets there. Decoding (PNG and
// the mip chain) runs in parallel while the main thread creates the device and uploads;
// only a few decoded files wait at a time, so memory stays small.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/image.h"

// A texture file as the device uploads it: level 0 and, where it can be made on the
// CPU, the rest of its mip chain (mip_chain.h).
struct DecodedTexture {
    std::vector<Image> levels;
    bool greyAndOpaque = false;  // every texel grey with alpha 255: it can be stored as L8
    std::string error;  // why the file could not be read; no levels then
    bool missing = false;  // there was no file
};

// Reads the file and makes its mip chain on the calling thread.
DecodedTexture DecodeTextureFile(const std::string& path);

class TexturePrefetch {
public:
    // Starts decoding the files in order on a worker per processor.
    explicit TexturePrefetch(std::vector<std::string> paths);
    // Waits for the files being decoded and drops what was never taken.
    ~TexturePrefetch();
    TexturePrefetch(const TexturePrefetch&) = delete;
    TexturePrefetch& operator=(const TexturePrefetch&) = delete;

    // The decoded file, waiting for it if needed; false if the path was not named (or
    // already taken). Files named before it that were not taken are dropped: the loads
    // go in the named order, so they will not be asked for.
    bool Take(const std::string& path, DecodedTexture* texture);

private:
    enum class State { kQueued, kDecoding, kDone, kDropped };
    struct Entry {
        std::string path;
        State state = State::kQueued;
        DecodedTexture texture;
    };
    void Work();
    void Drop(Entry& entry);

    std::vector<Entry> entries;
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;     // the next entry to decode
    size_t holding = 0;  // entries decoding or decoded and not yet taken
    size_t maxHolding = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};
