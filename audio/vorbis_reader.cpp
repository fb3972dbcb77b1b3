#include "audio/vorbis_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2_MATH__)
#include <emmintrin.h>
#endif

#include "audio/vorbis_decoder_build.h"
#include "audio/vorbis_work.h"

namespace {

constexpr size_t kHeaderPackets = 3;
// What libvorbis is handed for a link's comment header: it reads nothing of it that
// decoding needs, and a file's tags may hold a cover picture of hundreds of KB.
const std::string kEmptyComment("\x03vorbis\0\0\0\0\0\0\0\0\x01", 16);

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

long long VorbisReader::WorkPerFill()
{
    static const long long fill = vorbiswork::CostliestFillWork(kFillBytes);
    return fill;
}

long long VorbisReader::BuildWorkPerFill()
{
    static const long long build = vorbiswork::LargestBuildWork();
    return build;
}

VorbisReader::VorbisReader(size_t heapBudget)
    : heapBudget(heapBudget), work(WorkPerFill()), buildWork(BuildWorkPerFill())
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
    workDone = 0;
    decodersBuilt = 0;
    Rewind();
    // Opening reads as far as the first link's decoder, whatever that takes: the file's
    // size bounds it.
    opening = true;
    while (stage != Stage::kDecoding && stage != Stage::kEnded) {
        if (stage == Stage::kStarting) {
            StartDecoder();
            continue;
        }
        ogg_page page;
        const PageRead read = NextPage(page);
        if (read == PageRead::kPage)
            TakePage(page);
        else if (read == PageRead::kEnd)
            EndOfFile();
    }
    opening = false;
    work = WorkPerFill();
    buildWork = BuildWorkPerFill();
    builtInFill = false;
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

void VorbisReader::Earn(long bytes)
{
    if (bytes <= 0)
        return;
    work = std::min(WorkPerFill(), work + WorkPerFill() * bytes / kFillBytes);
    buildWork = std::min(BuildWorkPerFill(), buildWork + BuildWorkPerFill() * bytes / kFillBytes);
    builtInFill = false;
}

bool VorbisReader::MayWork(long long cost) const
{
    return opening || work >= cost || work == WorkPerFill();
}

void VorbisReader::Charge(long long cost)
{
    work -= cost;
    workDone += cost;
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
            if (DecodePacket())
                continue;
            if (pending != 0)
                break;
        }
        if (stage == Stage::kStarting) {
            if (!StartDecoder())
                pending = kOutOfWork;
            continue;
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

bool VorbisReader::DecodePacket()
{
    ogg_packet packet;
    // A peek at a hole passes it, as taking the packet out would.
    const int got = ogg_stream_packetpeek(&stream, &packet);
    if (got == 0)
        return false;
    if (got < 0) {
        pending = OV_HOLE;
        return false;
    }
    const long long cost = PacketCost(packet);
    if (!MayWork(cost)) {
        pending = kOutOfWork;
        return false;
    }
    Charge(cost);
    ogg_stream_packetout(&stream, &packet);
    // Header packets and damaged ones are no audio: libvorbis says so and they are
    // passed over.
    if (vorbis_synthesis(&block, &packet) == 0)
        vorbis_synthesis_blockin(&dsp, &block);
    return true;
}

long long VorbisReader::PacketCost(const ogg_packet& packet) const
{
    // libvorbis reads a packet's type and mode first, and stops there unless it is an
    // audio packet of a mode the link has.
    oggpack_buffer bits;
    oggpack_readinit(&bits, packet.packet, static_cast<int>(packet.bytes));
    if (oggpack_read(&bits, 1) != 0)
        return vorbiswork::kPacket;
    // The link decoding is the one last checked.
    const std::vector<vorbiswork::ModeWork>& modes = linkCost.modes;
    const long mode = oggpack_read(&bits, linkCost.modeBits);
    if (mode < 0 || mode >= static_cast<long>(modes.size()))
        return vorbiswork::kPacket;
    return vorbiswork::kPacket + vorbiswork::PacketWork(modes[static_cast<size_t>(mode)], packet.bytes);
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
        if (!MayWork(vorbiswork::kPage))
            return PageRead::kOutOfWork;
        const int found = ogg_sync_pageout(&sync, &page);
        if (found > 0) {
            Charge(vorbiswork::kPage);
            return PageRead::kPage;
        }
        if (found < 0)
            continue;  // bytes skipped up to the next page
        if (!MayWork(vorbiswork::kByte * kOggReadBytes))
            return PageRead::kOutOfWork;
        char* into = ogg_sync_buffer(&sync, kOggReadBytes);
        const size_t read = std::fread(into, 1, kOggReadBytes, file);
        if (read == 0)
            return PageRead::kEnd;
        Charge(vorbiswork::kByte * static_cast<long long>(read));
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
    case Stage::kStarting:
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
    checkedBytes = 0;
    linkChecked = false;
    longestPacket = 0;
    streamEnded = false;
    audioBegun = false;
    stage = Stage::kReadingHeaders;
    ReadHeaders(page);
}

void VorbisReader::ReadHeaders(ogg_page& page)
{
    if (ogg_page_serialno(&page) != stream.serialno || streamEnded)
        return;  // another stream of the link, or what follows the stream's end
    streamEnded = ogg_page_eos(&page) != 0;
    // The comment header, tags and pictures and all, is a packet like any other, with the
    // budget to itself until the setup is read; the others may not grow past the
    // headers' limit, however many pages they take.
    const bool comment = headers.size() == 1;
    if (!TakeStreamPage(page, comment ? PacketLimit(heapBudget, 0) : kMaxVorbisHeaderBytes)) {
        Refuse(kRefusedLink, comment ? PacketRefusal() : OversizeHeadersRefusal());
        return;
    }
    ogg_packet packet;
    while (stage == Stage::kReadingHeaders) {
        const int got = ogg_stream_packetout(&stream, &packet);
        if (got == 0)
            return;
        if (got < 0) {
            Refuse(OV_EBADHEADER, "holds a Vorbis header with pages missing");
            return;
        }
        const auto bytes = static_cast<size_t>(packet.bytes);
        checkedBytes += bytes;
        if (headers.size() == 1) {
            commentRead = IsVorbisComment(packet.packet, packet.bytes);
            headers.push_back(kEmptyComment);
        } else {
            headers.emplace_back(reinterpret_cast<const char*>(packet.packet), bytes);
        }
        headerBytes += headers.back().size();
        if (headerBytes > kMaxVorbisHeaderBytes) {
            Refuse(kRefusedLink, OversizeHeadersRefusal());
            return;
        }
        if (headers.size() == kHeaderPackets)
            stage = Stage::kStarting;
    }
}

void VorbisReader::TakeAudio(ogg_page& page)
{
    // A stream ends with its last page: what follows of it is no part of it. libvorbis
    // trims the sound of a last page to its granule position, and a file of last pages
    // would decode to nothing at all.
    if (ogg_page_serialno(&page) != stream.serialno || streamEnded)
        return;
    streamEnded = ogg_page_eos(&page) != 0;
    // A stream cut out of a longer one keeps its pages' numbers: a gap between its
    // headers and its first audio page loses no packet, and is no hole.
    if (!std::exchange(audioBegun, true) && stream.body_fill == stream.body_returned)
        ogg_stream_reset_serialno(&stream, stream.serialno);
    if (!TakeStreamPage(page, packetLimit))
        Refuse(kRefusedLink, PacketRefusal());
}

bool VorbisReader::TakeStreamPage(ogg_page& page, size_t limit)
{
    // Every packet taken out, the stream holds only the one still unfinished.
    const auto carried = static_cast<size_t>(stream.body_fill - stream.body_returned);
    const size_t longest = LongestPacketAfter(page, carried);
    if (longest > limit)
        return false;
    longestPacket = std::max(longestPacket, longest);
    // The decoder of the link before is kept to serve again if this link's headers are
    // its own, as long as both fit the budget together.
    if (stage == Stage::kReadingHeaders && built && heldHeap + OggReadingBytes(longestPacket) > heapBudget)
        ClearDecoder();
    Reckon();
    ogg_stream_pagein(&stream, &page);
    return true;
}

std::string VorbisReader::PacketRefusal() const
{
    return "holds an Ogg packet that would take its decoder past " + std::to_string(heapBudget) + " bytes";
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
    case Stage::kStarting:
    case Stage::kDecoding:
    case Stage::kEnded:
        stage = Stage::kEnded;
        break;
    }
}

bool VorbisReader::StartDecoder()
{
    if (!linkChecked) {
        const long long check = vorbiswork::kHeaderByte * static_cast<long long>(checkedBytes);
        if (!MayWork(check))
            return false;
        Charge(check);
        std::string reason = VorbisHeadersRefusal(headers, linkCost);
        if (reason.empty() && linkCost.heapBytes + OggReadingBytes(longestPacket) > heapBudget)
            reason = "holds Vorbis headers whose decoder would take more than " + std::to_string(heapBudget) + " bytes";
        if (!reason.empty()) {
            Refuse(kRefusedLink, reason);
            return true;
        }
        if (!commentRead) {
            Refuse(OV_EBADHEADER, "holds Vorbis headers libvorbis cannot read");
            return true;
        }
        linkChecked = true;
    }
    const bool reused = built && headers == decoderHeaders;
    // A fill builds one decoder at most, and no more than its build work allows unless
    // it has all of it.
    if (!reused && !opening &&
        (builtInFill || (buildWork < linkCost.buildWork && buildWork < BuildWorkPerFill())))
        return false;
    stage = Stage::kDecoding;
    packetLimit = PacketLimit(heapBudget, linkCost.heapBytes);
    if (reused) {
        vorbis_synthesis_restart(&dsp);
        return true;
    }
    buildWork -= linkCost.buildWork;
    workDone += linkCost.buildWork;
    ++decodersBuilt;
    builtInFill = true;
    ClearDecoder();
    // libvorbis takes what it reads of the headers, up to the one it may refuse.
    heldHeap = linkCost.heapBytes;
    Reckon();
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    infoRead = true;
    for (size_t i = 0; i < headers.size(); ++i) {
        ogg_packet packet = HeaderPacket(headers[i], i);
        if (const int result = vorbis_synthesis_headerin(&info, &comment, &packet); result != 0) {
            Refuse(i == 0 ? OV_EBADHEADER : result, "holds Vorbis headers libvorbis cannot read");
            return true;
        }
    }
    if (format.channels == 0) {
        format.channels = info.channels;
        format.rate = info.rate;
    } else if (info.channels != format.channels || info.rate != format.rate) {
        const auto channels = [](int count) {
            return std::to_string(count) + (count == 1 ? " channel" : " channels");
        };
        Refuse(kRefusedLink, "holds a link of " + channels(info.channels) + " at " + std::to_string(info.rate) +
                                 " Hz after one of " + channels(format.channels) + " at " +
                                 std::to_string(format.rate) + " Hz");
        return true;
    }
    if (!BuildDecoder())
        return true;
    decoderHeaders = std::move(headers);
    headers.clear();
    return true;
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
