#pragma once
// What a sound file's Vorbis headers would cost before vorbisfile reads them. libvorbis
// allocates every codebook of the setup header whole while it reads it, at several bytes
// per entry, and a codebook of millions of entries can be written in a few bytes; a file
// whose headers go beyond what this game's sounds need is refused unread.
#include <cstddef>
#include <cstdio>
#include <string>

// The encoder the game's sounds are made with writes at most 4,280 bytes of headers and
// 63,414 codebook values (entries times dimensions), at any rate, quality and channel
// count; limits of 15 and 4 times that leave room for other encoders and still keep
// what libvorbis takes for the headers to a few MB.
constexpr size_t kMaxVorbisHeaderBytes = 64 << 10;
constexpr long kMaxCodebookValues = 1 << 18;

// Reads the file's Ogg pages from where it stands up to its end, summing the three
// header packets and the codebooks of every Vorbis stream in it (a chained file has
// one after the other). Empty when they fit, else the reason, as "holds ...". The file
// is left at its start. A file that is no Ogg Vorbis at all fits: vorbisfile says why.
std::string VorbisHeadersTooLarge(std::FILE* file);
