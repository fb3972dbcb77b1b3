#pragma once
// What libvorbis takes to read and decode one Vorbis stream, reckoned from the stream's
// three header packets before libvorbis reads them. The setup header says how large
// every table of the decoder is, and a few bytes of it can ask for hundreds of MB: a
// codebook of millions of entries, or a residue whose partition map has as many entries
// as its phrase book and takes a small allocation for each.
#include <cstddef>
#include <string>
#include <vector>

#include "audio/vorbis_work.h"

struct VorbisStreamCost {
    // Entries times dimensions over the setup header's codebooks.
    long codebookValues = 0;
    // An upper bound of the heap libvorbis (1.3) takes for the stream, malloc's own
    // overhead included: the headers as it keeps them, the decoder it builds from them
    // (codebook tables, floor and residue lookups, transforms, sample buffers) and the
    // most one audio packet can ask of it.
    size_t heapBytes = 0;
    // Of that, what it holds once the headers are read and the decoder built, before any
    // packet.
    size_t builtBytes = 0;
    // Whether libvorbis reads all three headers.
    bool whole = false;
    // What libvorbis would read in the headers but could not run, as "a Vorbis codebook
    // ..."; empty when there is nothing of the kind:
    // - a codebook whose code lengths leave its tree over-full or under-full: libvorbis
    //   cannot build a decoder for it, keeps the stream's codebooks cleared, and its next
    //   try at decoding divides by their zero dimensions;
    // - a codebook of values in no dimensions: building its decoder, libvorbis counts the
    //   values of its lattice for ever, and as a residue's stage it divides by zero or
    //   reads a packet a codeword at a time.
    std::string flaw;
    // What libvorbis does for the stream (vorbis_work.h), once the headers are whole:
    // building its decoder, and decoding an audio packet of each mode, whose number
    // follows a packet's first bit in modeBits bits.
    long long buildWork = 0;
    std::vector<vorbiswork::ModeWork> modes;
    int modeBits = 0;
};

// The packets are the stream's first ones, up to its three headers (identification,
// comment, setup). A stream cut short or refused part way is reckoned as far as
// libvorbis would read it. Building a codebook's decoder, libvorbis also takes 12 bytes
// of stack for each entry with a code, on a stack of its own (vorbis_decoder_build.h).
VorbisStreamCost CostOfVorbisStream(const std::vector<std::string>& headers);

// Whether libvorbis reads the packet as a comment header. It reads nothing of it that
// decoding needs.
bool IsVorbisComment(const unsigned char* bytes, long size);
