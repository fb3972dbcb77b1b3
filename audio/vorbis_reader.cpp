#include "audio/vorbis_reader.h"

#include "audio/vorbis_decoder_build.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2_MATH__)
#include <emmintrin.h>
#endif

#include "audio/vorbis_decoder_build.h"

namespace {

constexpr size_t kHeaderPackets = 3;
// The work of a fill counts bytes read. Each packet decoded counts as 64 besides, though
// an empty one costs about what 8 bytes of reading do, so that a run of them, a byte of
// the file each, takes a fill no further. A decoder's build counts as a sixteenth of the
// heap it is reckoned to take, about a tenth of its time: a real chained file's change
// of link fits within a fill, and a file of nothing but links still builds no more than
// some ten decoders for each buffer of sound or silence (a millisecond each for the
// game's encoder).
constexpr long kPacketWork = 64;
constexpr size_t kBuildWorkDivisor = 16;

bool IsVorbisStart(const ogg_page& page)
{
    return ogg_page_bos(&page) && page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
}

// A sample as libvorbis's own conversion rounds it on this processor.
int RoundSample(double value)
{
#if defined(__SSE2_MATH__)
    return _mm_cvtsd_si32(_mm_load_sd(&value));
#else
    return static_cast<int>(std::floor(value + 0.5));
#endif
}

ogg_packet HeaderPacket(std::string& bytes, size_t index)
{
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(bytes.data());
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = index == 0;
    packet.packetno = static_cast<ogg_int64_t>(index);
    return packet;
}

}  // namespace

VorbisReader::VorbisReader(size_t heapBudget) : heapBudget(heapBudget)
{
    ogg_sync_init(&sync);
    ogg_stream_init(&stream, 0);
}

VorbisReader::~VorbisReader()
{
    Close();
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
}

int VorbisReader::Open(std::FILE* opened)
{
    Close();
    file = opened;
    format = vorbis_info{};
    reckonedPeak = OggReadingBytes(0);
    refusal.clear();
    Rewind();
    opening = true;
    while (stage == Stage::kSeekingLink || stage == Stage::kReadingHeaders) {
        // Opening reads as far as the first link's decoder, whatever that takes: the
        // file's size bounds it.
        work = kWorkPerFill;
        ogg_page page;
        const PageRead read = NextPage(page);
        if (read == PageRead::kPage)
            TakePage(page);
        else if (read == PageRead::kEnd)
            EndOfFile();
    }
    opening = false;
    RenewWork();
    return stage == Stage::kDecoding ? 0 : static_cast<int>(std::exchange(pending, 0));
}

void VorbisReader::Close()
{
    ClearDecoder();
    headers.clear();
    ogg_sync_reset(&sync);
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    stage = Stage::kEnded;
}

void VorbisReader::Rewind()
{
    if (!file)
        return;
    std::rewind(file);
    ogg_sync_reset(&sync);
    stage = Stage::kSeekingLink;
    atFileStart = true;
    linkBegun = false;
    linksStarted = 0;
    pending = 0;
    position = 0;
}

long VorbisReader::Read(char* buffer, int bytes)
{
    if (pending != 0)
        return std::exchange(pending, 0);
    const int frameBytes = 2 * format.channels;
    const int frames = frameBytes > 0 ? bytes / frameBytes : 0;
    int done = 0;
    while (done < frames && pending == 0) {
        if (stage == Stage::kDecoding) {
            if (const int taken = TakeFrames(buffer + done * frameBytes, frames - done); taken > 0) {
                done += taken;
                continue;
            }
            ogg_packet packet;
            const int got = ogg_stream_packetout(&stream, &packet);
            if (got < 0) {
                pending = OV_HOLE;
                break;
            }
            if (got > 0) {
                work -= kPacketWork;
                // Header packets and damaged ones are no audio: libvorbis says so and
                // they are passed over.
                if (vorbis_synthesis(&block, &packet) == 0)
                    vorbis_synthesis_blockin(&dsp, &block);
                continue;
            }
        }
        if (stage == Stage::kEnded)
            break;
        ogg_page page;
        switch (NextPage(page)) {
        case PageRead::kPage:
            TakePage(page);
            break;
        case PageRead::kEnd:
            EndOfFile();
            break;
        case PageRead::kOutOfWork:
            pending = kOutOfWork;
            break;
        }
    }
    position += done;
    if (done > 0)
        return static_cast<long>(done) * frameBytes;
    return std::exchange(pending, 0);
}

int VorbisReader::TakeFrames(char* buffer, int frames)
{
    float** pcm = nullptr;
    const int ready = std::min(vorbis_synthesis_pcmout(&dsp, &pcm), frames);
    if (ready <= 0)
        return 0;
    const int channels = format.channels;
    for (int channel = 0; channel < channels; ++channel) {
        const float* from = pcm[channel];
        for (int i = 0; i < ready; ++i) {
            const int sample = std::clamp(RoundSample(from[i] * 32768.0f), -32768, 32767);
            char* to = buffer + 2 * (static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(channel));
            to[0] = static_cast<char>(sample & 0xff);
            to[1] = static_cast<char>((sample >> 8) & 0xff);
        }
    }
    vorbis_synthesis_read(&dsp, ready);
    return ready;
}

VorbisReader::PageRead VorbisReader::NextPage(ogg_page& page)
{
    for (;;) {
        const int found = ogg_sync_pageout(&sync, &page);
        if (found > 0)
            return PageRead::kPage;
        if (found < 0)
            continue;  // bytes skipped up to the next page
        if (work <= 0)
            return PageRead::kOutOfWork;
        char* into = ogg_sync_buffer(&sync, kOggReadBytes);
        const size_t read = std::fread(into, 1, kOggReadBytes, file);
        if (read == 0)
            return PageRead::kEnd;
        work -= static_cast<long>(read);
        ogg_sync_wrote(&sync, static_cast<long>(read));
    }
}

void VorbisReader::TakePage(ogg_page& page)
{
    // Every stream of a link begins before any goes on, so a stream begun once the
    // link's headers are read begins the next link.
    if (stage == Stage::kDecoding && ogg_page_bos(&page)) {
        stage = Stage::kSeekingLink;
        linkBegun = false;
    }
    switch (stage) {
    case Stage::kSeekingLink:
        SeekLink(page);
        break;
    case Stage::kReadingHeaders:
        ReadHeaders(page);
        break;
    case Stage::kDecoding:
        TakeAudio(page);
        break;
    case Stage::kEnded:
        break;
    }
    atFileStart = false;
}

void VorbisReader::SeekLink(ogg_page& page)
{
    if (!ogg_page_bos(&page)) {
        // The pages of the link before go on to its end; but a file begins with a link,
        // and a link whose first pages begin no Vorbis stream has none.
        if (atFileStart || linkBegun)
            Refuse(OV_ENOTVORBIS, "holds a link without a Vorbis stream");
        return;
    }
    linkBegun = true;
    if (!IsVorbisStart(page))
        return;
    ++linksStarted;
    ogg_stream_clear(&stream);
    ogg_stream_init(&stream, ogg_page_serialno(&page));
    headers.clear();
    headerBytes = 0;
    longestPacket = 0;
    streamEnded = false;
    stage = Stage::kReadingHeaders;
    ReadHeaders(page);
}

void VorbisReader::ReadHeaders(ogg_page& page)
{
    if (ogg_page_serialno(&page) != stream.serialno || streamEnded)
        return;  // another stream of the link, or what follows the stream's end
    streamEnded = ogg_page_eos(&page) != 0;
    headerBytes += static_cast<size_t>(page.body_len);
    if (headerBytes > kMaxVorbisHeaderBytes) {
        Refuse(kRefusedLink, "holds Vorbis headers of more than " + std::to_string(kMaxVorbisHeaderBytes) + " bytes");
        return;
    }
    longestPacket = headerBytes;
    // The decoder of the link before is kept to serve again if this link's headers are
    // its own, as long as both fit the budget together.
    if (built && heldHeap + OggReadingBytes(longestPacket) > heapBudget)
        ClearDecoder();
    Reckon();
    if (ogg_stream_pagein(&stream, &page) != 0)
        return;
    ogg_packet packet;
    while (headers.size() < kHeaderPackets) {
        const int got = ogg_stream_packetout(&stream, &packet);
        if (got == 0)
            return;
        if (got < 0) {
            Refuse(OV_EBADHEADER, "holds a Vorbis header with pages missing");
            return;
        }
        headers.emplace_back(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
    }
    StartDecoder();
}

void VorbisReader::TakeAudio(ogg_page& page)
{
    // A stream ends with its last page: what follows of it is no part of it. libvorbis
    // trims the sound of a last page to its granule position, and a file of last pages
    // would decode to nothing at all.
    if (ogg_page_serialno(&page) != stream.serialno || streamEnded)
        return;
    streamEnded = ogg_page_eos(&page) != 0;
    // Every packet taken out, the stream holds only the one still unfinished.
    const auto carried = static_cast<size_t>(stream.body_fill - stream.body_returned);
    const size_t longest = LongestPacketAfter(page, carried);
    if (longest > packetLimit) {
        Refuse(kRefusedLink,
               "holds an Ogg packet that would take its decoder past " + std::to_string(heapBudget) + " bytes");
        return;
    }
    longestPacket = std::max(longestPacket, longest);
    Reckon();
    ogg_stream_pagein(&stream, &page);
}

void VorbisReader::EndOfFile()
{
    switch (stage) {
    case Stage::kSeekingLink:
        if (linksStarted == 0)
            Refuse(OV_ENOTVORBIS, "holds no Vorbis stream");
        else
            stage = Stage::kEnded;
        break;
    case Stage::kReadingHeaders:
        // A file cut short in its first link's headers cannot play; in a later link's,
        // it has played all it holds.
        if (linksStarted == 1)
            Refuse(headers.size() <= 1 ? OV_ENOTVORBIS : OV_EBADHEADER, "ends amid its Vorbis headers");
        else
            stage = Stage::kEnded;
        break;
    case Stage::kDecoding:
    case Stage::kEnded:
        stage = Stage::kEnded;
        break;
    }
}

void VorbisReader::StartDecoder()
{
    size_t linkHeap = 0;
    std::string reason = VorbisHeadersRefusal(headers, linkHeap);
    if (reason.empty() && linkHeap + OggReadingBytes(longestPacket) > heapBudget)
        reason = "holds Vorbis headers whose decoder would take more than " + std::to_string(heapBudget) + " bytes";
    if (!reason.empty()) {
        Refuse(kRefusedLink, reason);
        return;
    }
    stage = Stage::kDecoding;
    packetLimit = PacketLimit(heapBudget, linkHeap);
    if (built && headers == decoderHeaders) {
        vorbis_synthesis_restart(&dsp);
        return;
    }
    ClearDecoder();
    // libvorbis takes what it reads of the headers, up to the one it may refuse.
    heldHeap = linkHeap;
    Reckon();
    work -= static_cast<long>(linkHeap / kBuildWorkDivisor);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    infoRead = true;
    for (size_t i = 0; i < headers.size(); ++i) {
        ogg_packet packet = HeaderPacket(headers[i], i);
        if (const int result = vorbis_synthesis_headerin(&info, &comment, &packet); result != 0) {
            Refuse(i == 0 ? OV_EBADHEADER : result, "holds Vorbis headers libvorbis cannot read");
            return;
        }
    }
    if (format.channels == 0) {
        format.channels = info.channels;
        format.rate = info.rate;
    } else if (info.channels != format.channels || info.rate != format.rate) {
        Refuse(kRefusedLink, "holds a link of " + std::to_string(info.channels) + " channels at " +
                                 std::to_string(info.rate) + " Hz after one of " + std::to_string(format.channels) +
                                 " at " + std::to_string(format.rate) + " Hz");
        return;
    }
    if (!BuildDecoder())
        return;
    decoderHeaders = std::move(headers);
    headers.clear();
}

bool VorbisReader::BuildDecoder()
{
    dsp = vorbis_dsp_state{};
    block = vorbis_block{};
    switch (BuildVorbisDecoder(dsp, info, block)) {
    case DecoderBuild::kBuilt:
        built = true;
        return true;
    case DecoderBuild::kRefused:
        Refuse(OV_EBADHEADER, "holds Vorbis headers libvorbis cannot decode");
        return false;
    case DecoderBuild::kNoThread:
        Refuse(OV_EFAULT, "could not start a thread to build its decoder");
        return false;
    }
    return false;
}

void VorbisReader::ClearDecoder()
{
    if (built) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        built = false;
    }
    if (infoRead) {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        infoRead = false;
    }
    decoderHeaders.clear();
    heldHeap = 0;
}

void VorbisReader::Refuse(int openResult, std::string reason)
{
    stage = Stage::kEnded;
    pending = opening ? openResult : kRefusedLink;
    refusal = std::move(reason);
}

void VorbisReader::Reckon()
{
    reckonedPeak = std::max(reckonedPeak, heldHeap + OggReadingBytes(longestPacket));
}
