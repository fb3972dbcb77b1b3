#include "audio/vorbis_headers.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr long kReadBytes = 4096;
constexpr int kHeaderPackets = 3;

long BitsFor(long value)
{
    long bits = 0;
    for (; value > 0; value >>= 1)
        ++bits;
    return bits;
}

// The largest v with v^dimensions <= entries: how many values a codebook of map type 1
// lists.
long LatticeValues(long entries, long dimensions)
{
    if (entries < 1 || dimensions < 1)
        return 0;
    const auto fits = [&](long v) {
        long product = 1;
        for (long i = 0; i < dimensions; ++i) {
            if (product > entries / v)
                return false;
            product *= v;
        }
        return true;
    };
    long v = std::max(1L, std::lround(std::pow(static_cast<double>(entries), 1.0 / static_cast<double>(dimensions))));
    while (v > 1 && !fits(v))
        --v;
    while (fits(v + 1))
        ++v;
    return v;
}

// Steps over a codebook's code lengths the way libvorbis reads them; false where it
// would give up.
bool SkipLengths(oggpack_buffer& bits, long entries)
{
    if (oggpack_read(&bits, 1) == 0) {
        // Every entry takes a bit at least: fewer left, and libvorbis stops here too.
        const long sparse = oggpack_read(&bits, 1);
        if ((entries + 7) / 8 > bits.storage - oggpack_bytes(&bits))
            return false;
        for (long i = 0; i < entries; ++i) {
            if ((sparse == 0 || oggpack_read(&bits, 1) != 0) && oggpack_read(&bits, 5) < 0)
                return false;
        }
        return true;
    }
    long length = oggpack_read(&bits, 5) + 1;
    if (length == 0)
        return false;
    for (long i = 0; i < entries; ++length) {
        const long count = oggpack_read(&bits, static_cast<int>(BitsFor(entries - i)));
        if (count < 0 || length > 32 || count > entries - i || (count > 0 && (count - 1) >> (length - 1) > 1))
            return false;
        i += count;
    }
    return true;
}

// Steps over a codebook's quantized values; false where libvorbis would give up.
bool SkipValues(oggpack_buffer& bits, long entries, long dimensions)
{
    const long mapType = oggpack_read(&bits, 4);
    if (mapType == 0)
        return true;
    if (mapType != 1 && mapType != 2)
        return false;
    oggpack_adv(&bits, 64);  // minimum and delta
    const long valueBits = oggpack_read(&bits, 4) + 1;
    if (oggpack_read(&bits, 1) < 0)
        return false;
    const long values = mapType == 2 ? entries * dimensions : LatticeValues(entries, dimensions);
    if (values * valueBits > (bits.storage - oggpack_bytes(&bits)) * 8)
        return false;
    oggpack_adv(&bits, static_cast<int>(values * valueBits));
    return true;
}

// Entries times dimensions over the setup header's codebooks, as far as libvorbis would
// read them.
long CodebookValues(const ogg_packet& setup)
{
    oggpack_buffer bits;
    oggpack_readinit(&bits, setup.packet, static_cast<int>(setup.bytes));
    oggpack_adv(&bits, 7 * 8);  // packet type and "vorbis"
    const long books = oggpack_read(&bits, 8) + 1;
    long total = 0;
    for (long book = 0; book < books; ++book) {
        if (oggpack_read(&bits, 24) != 0x564342)
            break;
        const long dimensions = oggpack_read(&bits, 16);
        const long entries = oggpack_read(&bits, 24);
        // libvorbis refuses such a codebook before it takes any memory for it.
        if (dimensions < 0 || entries < 0 || BitsFor(dimensions) + BitsFor(entries) > 24)
            break;
        total += entries * (dimensions > 0 ? dimensions : 1);
        if (!SkipLengths(bits, entries) || !SkipValues(bits, entries, dimensions))
            break;
    }
    return total;
}

bool IsVorbisStart(const ogg_page& page)
{
    return ogg_page_bos(&page) && page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
}

// The Ogg pages of a file, read a block at a time.
class PageReader {
public:
    explicit PageReader(std::FILE* file) : file(file) { ogg_sync_init(&sync); }
    ~PageReader() { ogg_sync_clear(&sync); }
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // False at the end of the file.
    bool Next(ogg_page& page)
    {
        for (;;) {
            const int found = ogg_sync_pageout(&sync, &page);
            if (found > 0)
                return true;
            if (found < 0)
                continue;  // bytes skipped up to the next page
            char* buffer = ogg_sync_buffer(&sync, kReadBytes);
            const size_t read = std::fread(buffer, 1, kReadBytes, file);
            if (read == 0)
                return false;
            ogg_sync_wrote(&sync, static_cast<long>(read));
        }
    }

private:
    std::FILE* file;
    ogg_sync_state sync;
};

}  // namespace

std::string VorbisHeadersTooLarge(std::FILE* file)
{
    PageReader pages(file);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0);
    // Headers still to come of the Vorbis stream being read; none between streams.
    int packetsLeft = 0;
    size_t headerBytes = 0;
    long values = 0;
    ogg_page page;
    while (headerBytes <= kMaxVorbisHeaderBytes && values <= kMaxCodebookValues && pages.Next(page)) {
        // vorbisfile reads the first Vorbis stream that a link of the chain begins.
        if (packetsLeft == 0 && IsVorbisStart(page)) {
            ogg_stream_reset_serialno(&stream, ogg_page_serialno(&page));
            packetsLeft = kHeaderPackets;
        }
        if (packetsLeft == 0 || ogg_stream_pagein(&stream, &page) != 0)
            continue;
        headerBytes += static_cast<size_t>(page.body_len);
        ogg_packet packet;
        for (int got; packetsLeft > 0 && (got = ogg_stream_packetout(&stream, &packet)) != 0;) {
            if (got > 0 && --packetsLeft == 0)
                values += CodebookValues(packet);
        }
    }
    ogg_stream_clear(&stream);
    std::rewind(file);
    if (headerBytes > kMaxVorbisHeaderBytes)
        return "holds Vorbis headers of more than " + std::to_string(kMaxVorbisHeaderBytes) + " bytes";
    if (values > kMaxCodebookValues)
        return "holds Vorbis codebooks of more than " + std::to_string(kMaxCodebookValues) + " values";
    return "";
}
