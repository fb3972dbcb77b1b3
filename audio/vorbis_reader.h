#pragma once
// Ogg Vorbis files read once, forward, from their first byte, and decoded by libvorbis as
// they are read. Each link's header packets pass the game's check (vorbis_headers.h)
// before libvorbis sees them, and libvorbis gets only the packets of the pages read
// here: nothing reads the file backwards, bisects it or looks for pages anywhere the
// reader has not reached, so what was checked is what is decoded. A link that cannot
// play ends the sound there.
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
    // The work one fill may do, in bytes read, packets decoded and decoders built (see
    // RenewWork).
    static constexpr long kWorkPerFill = 256 << 10;

    // The heap a link may take with its reading is the game's budget; the tests raise it
    // to see what costlier files really take.
    explicit VorbisReader(size_t heapBudget = kMaxVorbisHeapBytes);
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    // Takes the file, which Close closes, and reads it from its start up to the first
    // link's decoder. 0, or why the file cannot play: one of libvorbis's OV_ errors, or
    // kRefusedLink.
    int Open(std::FILE* opened);
    // Decodes up to `bytes` of 16-bit signed little-endian samples into the buffer, in
    // whole frames of the first link's channels: the bytes decoded, or one of the
    // results above. A result that comes after some samples waits for the next call.
    long Read(char* buffer, int bytes);
    // Back to the file's start; the first link's decoder is built again unless its
    // headers are the ones the reader decodes with.
    void Rewind();
    // Every fill may do kWorkPerFill of work; what it leaves carries over until a fill
    // is whole, so that a file whose work yields little sound costs at most one fill's
    // work for every buffer of sound or of silence it gives.
    void RenewWork() { work = kWorkPerFill; }
    // True once the reader has reached the end of its file, or a link that cannot play.
    bool AtEnd() const { return stage == Stage::kEnded; }
    // The channels and rate of the first link, which every link played has.
    const vorbis_info* Info() const { return &format; }
    // Sample frames handed over since the file's start.
    long long Tell() const { return position; }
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
        kDecoding,
        kEnded,
    };
    enum class PageRead { kPage, kEnd, kOutOfWork };

    PageRead NextPage(ogg_page& page);
    void TakePage(ogg_page& page);
    void SeekLink(ogg_page& page);
    void ReadHeaders(ogg_page& page);
    void TakeAudio(ogg_page& page);
    void EndOfFile();
    void StartDecoder();
    bool BuildDecoder();
    void ClearDecoder();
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
    std::vector<std::string> headers;
    size_t headerBytes = 0;
    bool streamEnded = false;  // its last page taken
    size_t longestPacket = 0;  // of the link, as its packets grow
    size_t packetLimit = 0;    // the longest the link's decoder leaves room for
    long pending = 0;          // a result that waits for the next Read
    long work = kWorkPerFill;
    long long position = 0;
    std::string refusal;
    size_t reckonedPeak = 0;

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
};
