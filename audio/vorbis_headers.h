#pragma once
// What one link of a sound file may ask of libvorbis. libvorbis builds its decoder whole
// from a link's setup header, and a few bytes of it can ask for hundreds of MB
// (vorbis_stream_cost.h); a link whose headers go beyond what this game's sounds need is
// refused before libvorbis reads them.
#include <ogg/ogg.h>

#include <cstddef>
#include <string>
#include <vector>

#include "audio/vorbis_stream_cost.h"

// The encoder the game's sounds are made with writes at most 4,280 bytes of headers and
// 63,414 codebook values (entries times dimensions), at any rate, quality and channel
// count; limits of 15 and 4 times that leave room for other encoders and bound the time
// the headers take to read. The comment header is no part of it: libvorbis decodes
// without it, so the reader hands it an empty one, and a file's tags and cover art are
// read past as a packet like any other.
constexpr size_t kMaxVorbisHeaderBytes = 64 << 10;
constexpr long kMaxCodebookValues = 1 << 18;
// What a link may cost libvorbis, its decoder included, with the reading of the file.
// The game's sounds are reckoned at 990,506 bytes at most, and what that encoder writes
// at any rate and quality, mono or stereo, at 1,040,200 (some 210 KB of it are really
// taken); a budget of 4 MiB leaves room for other encoders.
constexpr size_t kMaxVorbisHeapBytes = 4 << 20;

// How much of the file a reader takes at a time.
constexpr long kOggReadBytes = 4096;

// What libogg takes to read a file whose longest packet, whole or still growing, is of so
// many bytes, with the copies of two links' headers the reader keeps.
size_t OggReadingBytes(size_t longestPacket);
// The longest packet the budget leaves room for beside a decoder of linkHeap.
size_t PacketLimit(size_t budget, size_t linkHeap);
// The longest packet the page leaves in its stream, whole or unfinished, counted from its
// lacing values before the stream takes it: `carried` is what the stream holds of the
// packet the page may go on with.
size_t LongestPacketAfter(const ogg_page& page, size_t carried);

// Why a link whose headers pass kMaxVorbisHeaderBytes cannot play.
std::string OversizeHeadersRefusal();

// Empty when libvorbis may read the link's three header packets (identification,
// comment, setup) and build a decoder from them that it can run; else the reason, as
// "holds ...". cost is set to what libvorbis is reckoned to take for the link, as far as
// it would read the headers: the heap budget is for the caller to hold it against, with
// what its own reading takes.
std::string VorbisHeadersRefusal(const std::vector<std::string>& headers, VorbisStreamCost& cost);
