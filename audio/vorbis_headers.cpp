#include "audio/vorbis_headers.h"

#include "audio/vorbis_stream_cost.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr long kReadBytes = 4096;
constexpr int kHeaderPackets = 3;

// What vorbisfile and libogg take to read a file, beside libvorbis: the sync buffer holds
// a page and a read, and two stream states (the stream's own and one for seeking) each
// gather a packet whole with the pages it spans, growing by realloc, which holds the old
// block and the new one for a moment.
size_t OggReadingBytes(size_t largestPacket)
{
    constexpr size_t kLargestPage = 27 + 255 + 255 * 255;
    return 4 * kLargestPage + 4 * (largestPacket + 2 * kLargestPage);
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

VorbisHeadersCost MeasureVorbisHeaders(std::FILE* file)
{
    PageReader pages(file);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0);
    VorbisHeadersCost cost;
    // Of the Vorbis stream being read: its header packets, then its audio.
    enum class Part { kNone, kHeaders, kAudio } part = Part::kNone;
    std::vector<std::string> headers;
    size_t largestPacket = 0;
    const auto addStream = [&] {
        const VorbisStreamCost streamCost = CostOfVorbisStream(headers);
        cost.codebookValues += streamCost.codebookValues;
        cost.heapBytes += streamCost.heapBytes;
        cost.decodable = cost.decodable && streamCost.decodable;
    };
    ogg_page page;
    while (cost.headerBytes <= kMaxVorbisHeaderBytes && cost.streams <= kMaxOggStreams && pages.Next(page)) {
        if (ogg_page_bos(&page))
            ++cost.streams;
        // vorbisfile reads the first Vorbis stream that a link of the chain begins.
        if (part != Part::kHeaders && IsVorbisStart(page)) {
            ogg_stream_reset_serialno(&stream, ogg_page_serialno(&page));
            headers.clear();
            part = Part::kHeaders;
        }
        if (part == Part::kNone || ogg_stream_pagein(&stream, &page) != 0)
            continue;
        if (part == Part::kHeaders)
            cost.headerBytes += static_cast<size_t>(page.body_len);
        ogg_packet packet;
        for (int got; (got = ogg_stream_packetout(&stream, &packet)) != 0;) {
            if (got < 0)
                continue;
            largestPacket = std::max(largestPacket, static_cast<size_t>(packet.bytes));
            if (part != Part::kHeaders)
                continue;
            headers.emplace_back(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
            if (headers.size() == kHeaderPackets) {
                addStream();
                part = Part::kAudio;
            }
        }
    }
    // A stream whose headers the file cuts short costs what libvorbis reads of them.
    if (part == Part::kHeaders)
        addStream();
    cost.heapBytes += OggReadingBytes(largestPacket);
    ogg_stream_clear(&stream);
    std::rewind(file);
    return cost;
}

std::string VorbisHeadersRefusal(std::FILE* file)
{
    const VorbisHeadersCost cost = MeasureVorbisHeaders(file);
    if (cost.streams > kMaxOggStreams)
        return "holds more than " + std::to_string(kMaxOggStreams) + " Ogg streams";
    if (cost.headerBytes > kMaxVorbisHeaderBytes)
        return "holds Vorbis headers of more than " + std::to_string(kMaxVorbisHeaderBytes) + " bytes";
    if (cost.codebookValues > kMaxCodebookValues)
        return "holds Vorbis codebooks of more than " + std::to_string(kMaxCodebookValues) + " values";
    if (cost.heapBytes > kMaxVorbisHeapBytes)
        return "holds Vorbis headers whose decoder would take more than " + std::to_string(kMaxVorbisHeapBytes) +
               " bytes";
    if (!cost.decodable)
        return "holds a Vorbis codebook whose codes libvorbis cannot decode";
    return "";
}
