#pragma once
// Ogg Vorbis files read once, forward, from their first byte, and decoded by libvorbis as
// they are read. Each link's header packets pass the game's check (vorbis_headers.h)
// before libvorbis sees them, all but the comment header, which decoding does not need:
// libvorbis gets an empty one. libvorbis gets only the packets of the pages read here:
// nothing reads the file backwards, bisects it or looks for pages anywhere the reader
// has not reached, so what was checked is what is decoded. A link that cannot play ends
// the sound there. Every step is charged its work (vorbis_work.h) before it is taken.
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/vorbis_headers.h"

class VorbisReader {
public:
    // Read's results besides a byte count: 0 at the end, OV_HOLE where pages are
    // missing, and these two.
    static constexpr long kOutOfWork = -1000;   // the work of one fill is used up
    static constexpr long kRefusedLink = -1001;  // a link cannot play; Refusal() says why
    // The bytes of sound one fill hands over, and the work it may do for them: read and
    // decode a buffer of the costliest sound, and build one decoder (vorbis_work.h).
    static constexpr int kFillBytes = 32768;
    static long long WorkPerFill();
    static long long BuildWorkPerFill();

    // The heap a link may take with its reading is the game's budget; the tests raise it
    // to see what costlier files really take.
    explicit VorbisReader(size_t heapBudget = kMaxVorbisHeapBytes);
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    // Takes the file, which Close closes, and reads it from its start up to the first
    // link's decoder, whatever that takes. 0, or why the file cannot play: one of
    // libvorbis's OV_ errors, or kRefusedLink.
    int Open(std::FILE* opened);
    // Decodes up to `bytes` of 16-bit signed little-endian samples into the buffer, in
    // whole frames of the first link's channels: the bytes decoded, or one of the
    // results above. A result that comes after some samples waits for the next call.
    long Read(char* buffer, int bytes);
    // Back to the file's start; the first link's decoder is built again unless its
    // headers are the ones the reader decodes with.
    void Rewind();
    // The work of reading and decoding (vorbis_work.h) is earned by the sound handed
    // over: a buffer's worth of bytes, sound or silence, earns one fill's work and one
    // decoder's build, never more than that ahead; what a fill overruns is owed by the
    // next. So a file whose work yields little sound costs at most one fill's work for
    // every buffer of sound or of silence it gives.
    void Earn(long bytes);
    // True once the reader has reached the end of its file, or a link that cannot play.
    bool AtEnd() const { return stage == Stage::kEnded; }
    // The channels and rate of the first link, which every link played has.
    const vorbis_info* Info() const { return &format; }
    // Sample frames handed over since the file's start.
    long long Tell() const { return position; }
    // The work charged, and the decoders built, since the file was opened.
    long long WorkDone() const { return workDone; }
    int DecodersBuilt() const { return decodersBuilt; }
    // Why the last link refused could not play.
    const std::string& Refusal() const { return refusal; }
    // An upper bound of the heap that the reader and libvorbis have held at once since
    // the file was opened.
    size_t ReckonedHeapBytes() const { return reckonedPeak; }
    void Close();

private:
    enum class Stage {
        kSeekingLink,     // up to a link's Vorbis stream
        kReadingHeaders,  // its three header packets
        kStarting,        // its headers whole: their check and the decoder to come
        kDecoding,
        kEnded,
    };
    enum class PageRead { kPage, kEnd, kOutOfWork };

    PageRead NextPage(ogg_page& page);
    void TakePage(ogg_page& page);
    void SeekLink(ogg_page& page);
    void ReadHeaders(ogg_page& page);
    void TakeAudio(ogg_page& page);
    // Hands the page to the stream unless a packet would grow past the limit: false then.
    bool TakeStreamPage(ogg_page& page, size_t limit);
    // Why a link is refused whose packet grows past the budget.
    std::string PacketRefusal() const;
    // Decodes the next packet the stream holds: false when it holds none, or when the
    // fill has no work left for it (pending says which).
    bool DecodePacket();
    void EndOfFile();
    // Checks the link's headers and starts its decoder; false when the fill has no work
    // left for that, and it waits.
    bool StartDecoder();
    bool BuildDecoder();
    void ClearDecoder();
    // Whether the fill may do so much more work: an opening may do all it takes, and a
    // step costlier than a whole fill has a fill to itself.
    bool MayWork(long long cost) const;
    void Charge(long long cost);
    long long PacketCost(const ogg_packet& packet) const;
    // Ends the reading for the reason: Open gives the result, and Read kRefusedLink.
    void Refuse(int openResult, std::string reason);
    // Moves decoded frames out of libvorbis as 16-bit samples; how many.
    int TakeFrames(char* buffer, int frames);
    // Takes the heap held now into ReckonedHeapBytes.
    void Reckon();

    const size_t heapBudget;
    std::FILE* file = nullptr;
    ogg_sync_state sync;
    ogg_stream_state stream;
    Stage stage = Stage::kEnded;
    bool opening = false;
    bool atFileStart = true;
    bool linkBegun = false;  // a link's first pages came while seeking
    int linksStarted = 0;    // in this pass
    std::vector<std::string> headers;  // the comment header an empty one
    size_t headerBytes = 0;            // of those
    size_t checkedBytes = 0;           // of the link's headers as they came, to check
    bool commentRead = false;          // libvorbis would read the link's comment header
    bool linkChecked = false;          // the link's headers passed the check
    bool streamEnded = false;          // its last page taken
    bool audioBegun = false;           // a page of the link's audio taken
    size_t longestPacket = 0;          // of the link, as its packets grow
    size_t packetLimit = 0;            // the longest the link's decoder leaves room for
    long pending = 0;                  // a result that waits for the next Read
    long long position = 0;
    std::string refusal;
    size_t reckonedPeak = 0;

    // The work the fill may still do, and the build it may still make.
    long long work;
    long long buildWork;
    bool builtInFill = false;
    long long workDone = 0;
    int decodersBuilt = 0;

    // The decoder and the headers it was built from.
    vorbis_info format{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool infoRead = false;
    bool built = false;
    size_t heldHeap = 0;  // the decoder's, reckoned
    std::vector<std::string> decoderHeaders;
    // What the link's headers, as last checked, cost: while decoding, the decoder's.
    VorbisStreamCost linkCost;
};
