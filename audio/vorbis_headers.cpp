#include "audio/vorbis_headers.h"

#include "audio/vorbis_stream_cost.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr long kReadBytes = 4096;
constexpr size_t kHeaderPackets = 3;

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

// One logical stream's pages, gathered into its header packets.
class VorbisStreamPages {
public:
    explicit VorbisStreamPages(int serial) { ogg_stream_init(&state, serial); }
    ~VorbisStreamPages() { ogg_stream_clear(&state); }
    VorbisStreamPages(const VorbisStreamPages&) = delete;
    VorbisStreamPages& operator=(const VorbisStreamPages&) = delete;

    // Takes the page's packets: the first three as the headers; the largest so far in
    // largestPacket.
    void Add(ogg_page& page, size_t& largestPacket)
    {
        if (ogg_stream_pagein(&state, &page) != 0)
            return;
        ogg_packet packet;
        for (int got; (got = ogg_stream_packetout(&state, &packet)) != 0;) {
            if (got < 0)
                continue;
            largestPacket = std::max(largestPacket, static_cast<size_t>(packet.bytes));
            if (!HeadersRead())
                headers.emplace_back(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
        }
    }
    bool HeadersRead() const { return headers.size() == kHeaderPackets; }

    std::vector<std::string> headers;

private:
    ogg_stream_state state;
};

}  // namespace

VorbisHeadersCost MeasureVorbisHeaders(std::FILE* file)
{
    PageReader pages(file);
    VorbisHeadersCost cost;
    // vorbisfile reads one Vorbis stream of each link of a chained file, and finds the
    // links by serial number: a link may begin while another stream's headers are still
    // coming. So every stream a Vorbis start begins is read, each by its serial number.
    std::map<int, VorbisStreamPages> streams;
    size_t largestPacket = 0;
    const auto addStream = [&](const VorbisStreamPages& stream) {
        const VorbisStreamCost streamCost = CostOfVorbisStream(stream.headers);
        cost.codebookValues += streamCost.codebookValues;
        cost.heapBytes += streamCost.heapBytes;
        cost.decodable = cost.decodable && streamCost.decodable;
    };
    ogg_page page;
    while (cost.headerBytes <= kMaxVorbisHeaderBytes && cost.streams <= kMaxOggStreams && pages.Next(page)) {
        const int serial = ogg_page_serialno(&page);
        if (ogg_page_bos(&page)) {
            ++cost.streams;
            // A serial number begun again begins a stream of its own.
            const auto begun = streams.find(serial);
            if (begun != streams.end()) {
                if (!begun->second.HeadersRead())
                    addStream(begun->second);
                streams.erase(begun);
            }
            if (IsVorbisStart(page))
                streams.try_emplace(serial, serial);
        }
        const auto found = streams.find(serial);
        if (found == streams.end())
            continue;
        VorbisStreamPages& stream = found->second;
        const bool readingHeaders = !stream.HeadersRead();
        if (readingHeaders)
            cost.headerBytes += static_cast<size_t>(page.body_len);
        stream.Add(page, largestPacket);
        if (readingHeaders && stream.HeadersRead())
            addStream(stream);
    }
    // A stream whose headers the file cuts short costs what libvorbis reads of them.
    for (const auto& [serial, stream] : streams) {
        if (!stream.HeadersRead())
            addStream(stream);
    }
    cost.heapBytes += OggReadingBytes(largestPacket);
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
