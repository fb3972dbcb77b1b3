#pragma once
// What a sound file's Vorbis headers would cost before vorbisfile reads them. libvorbis
// builds its decoder whole from the setup header, and a few bytes of it can ask for
// hundreds of MB (vorbis_stream_cost.h); a file whose headers go beyond what this game's
// sounds need is refused unread.
#include <cstddef>
#include <cstdio>
#include <string>

// The encoder the game's sounds are made with writes at most 4,280 bytes of headers and
// 63,414 codebook values (entries times dimensions), at any rate, quality and channel
// count; limits of 15 and 4 times that leave room for other encoders and bound the time
// the headers take to read.
constexpr size_t kMaxVorbisHeaderBytes = 64 << 10;
constexpr long kMaxCodebookValues = 1 << 18;
// What a file may cost libvorbis, its decoder included, with vorbisfile's and libogg's
// reading. The game's sounds are reckoned at 1,150,444 bytes at most, and what that
// encoder writes at any rate and quality, mono or stereo, at 1,216,703 (some 200 KB of
// it are really taken); a budget of 4 MiB leaves room for other encoders.
constexpr size_t kMaxVorbisHeapBytes = 4 << 20;
// Logical streams in a file: vorbisfile looks each new one up among those of its link
// before it, and the 640,000 empty streams of an 18 MB file took it 103 s to open. The
// game's sounds hold one each.
constexpr long kMaxOggStreams = 64;

struct VorbisHeadersCost {
    long streams = 0;
    size_t headerBytes = 0;
    long codebookValues = 0;
    // An upper bound of the heap libvorbis takes for the file (vorbis_stream_cost.h).
    size_t heapBytes = 0;
    // Whether libvorbis can build a decoder for every stream (vorbis_stream_cost.h).
    bool decodable = true;
};

// Reads the file's Ogg pages from where it stands up to its end, or until its headers
// pass kMaxVorbisHeaderBytes or its streams kMaxOggStreams, summing the cost of every
// Vorbis stream in it (beside others, or one after another in a chained file) and of
// reading its largest packet. The file is left at its start. A file that is no Ogg
// Vorbis at all costs only the reading: vorbisfile says why it cannot play it.
VorbisHeadersCost MeasureVorbisHeaders(std::FILE* file);

// Empty when libvorbis may read the file: its headers fit the limits above and it can
// decode them. Else the reason, as "holds ...".
std::string VorbisHeadersRefusal(std::FILE* file);
