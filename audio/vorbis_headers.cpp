#include "audio/vorbis_headers.h"

#include <algorithm>

namespace {

constexpr size_t kLargestPageBody = 255 * 255;
constexpr size_t kLargestPage = 27 + 255 + kLargestPageBody;

}  // namespace

// The sync buffer holds a page and a read; the stream's holds the packet and a page
// beyond what it held, and its lacing lists twelve bytes for each 255 bytes of the
// packet and each segment of two pages. Both grow by realloc, which holds the old block
// and the new one for a moment.
size_t OggReadingBytes(size_t longestPacket)
{
    constexpr size_t kAllocations = 8;
    constexpr size_t kMallocOverhead = 4096 + 16;
    const size_t syncBytes = kOggReadBytes + kLargestPage + 4096;
    const size_t bodyBytes = longestPacket + 2 * kLargestPageBody + 1024 + 16384;
    const size_t lacingBytes = 12 * (longestPacket / 255 + 2 * 256 + 32 + 1024);
    return 2 * (syncBytes + bodyBytes + lacingBytes) + 2 * kMaxVorbisHeaderBytes + kAllocations * kMallocOverhead;
}

size_t PacketLimit(size_t budget, size_t linkHeap)
{
    const size_t fixed = linkHeap + OggReadingBytes(0);
    if (fixed >= budget)
        return 0;
    // Each byte of a packet costs two of the stream's buffer and 24/255 of its lacing.
    return (budget - fixed) * 255 / (2 * 255 + 24);
}

size_t LongestPacketAfter(const ogg_page& page, size_t carried)
{
    const int segments = page.header[26];
    size_t run = carried;
    size_t longest = 0;
    for (int i = 0; i < segments; ++i) {
        const unsigned char lacing = page.header[27 + i];
        run += lacing;
        if (lacing < 255) {
            longest = std::max(longest, run);
            run = 0;
        }
    }
    return std::max(longest, run);
}

std::string OversizeHeadersRefusal()
{
    return "holds Vorbis headers of more than " + std::to_string(kMaxVorbisHeaderBytes) + " bytes";
}

std::string VorbisHeadersRefusal(const std::vector<std::string>& headers, VorbisStreamCost& cost)
{
    size_t headerBytes = 0;
    for (const std::string& header : headers)
        headerBytes += header.size();
    if (headerBytes > kMaxVorbisHeaderBytes) {
        cost = VorbisStreamCost{};
        return OversizeHeadersRefusal();
    }
    cost = CostOfVorbisStream(headers);
    if (cost.codebookValues > kMaxCodebookValues)
        return "holds Vorbis codebooks of more than " + std::to_string(kMaxCodebookValues) + " values";
    if (!cost.flaw.empty())
        return "holds " + cost.flaw;
    return "";
}
