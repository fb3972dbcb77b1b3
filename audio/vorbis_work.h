#pragma once
// The work a sound fill does, in one unit, counted from what libvorbis (1.3) and libogg do
// for each step: the bytes read and the pages found in them, each packet handed to
// libvorbis by what its decoder does for the packet's mode, each link's header check,
// and each decoder build by its codebooks and tables. A unit is about a tenth of a
// nanosecond of the x86-64 machine the constants were measured on (process CPU, each
// step timed over thousands of packets, pages or builds of shapes that isolate it; the
// sound benchmark prints what a unit costs for each kind of file); what matters is that
// every step is charged in proportion to what it really takes.
#include <cstddef>
#include <vector>

namespace vorbiswork {

// Reading: a byte read, moved and checksummed (1.1 ns), a page taken out of the sync
// buffer and into the stream (45 ns), a packet taken out of the stream (30 ns; an empty
// or damaged one costs libvorbis no more), and a byte of header checked and compared
// (20 ns: the check reads a listed codebook's entries a bit each).
constexpr long long kByte = 11;
constexpr long long kPage = 450;
constexpr long long kPacket = 300;
constexpr long long kHeaderByte = 200;

// An audio packet: libvorbis's own steps (550 ns: the block, the windows, the overlap;
// 100 ns more for each channel) and, for each channel at the block size n, the inverse
// MDCT with the spectrum's scaling and the window's overlap, about n·log2(n) steps at
// 0.3 ns.
constexpr long long kAudioPacket = 5500;
constexpr long long kChannel = 1000;
constexpr long long kTransform = 3;  // per n·log2(n)
// Floor 0 turns its line spectral pairs into a curve: for every run of points that fall
// on one bark of its map, a cosine, a root and a power (20 ns) and a product over its
// order (0.5 ns a term).
constexpr long long kBarkRun = 200;
constexpr long long kOrderTerm = 5;
// Codewords read by floors and residues, one bit of the packet each at least (3 ns: a
// codeword is longer than a bit in all but the costliest books, so its bound by the
// packet's bits is charged at what a codeword of a few bits costs), and each value a
// residue stage adds to the spectrum or passes over (1 ns).
constexpr long long kCodeword = 30;
constexpr long long kResidueValue = 10;
// Coupling runs over half a block once a step: its first steps, on signs the processor
// cannot predict, cost up to 6.5 ns a point, later ones 0.5 ns.
constexpr long long kCouplingStep = 5;
constexpr long long kUnpredictedStep = 60;
constexpr long long kUnpredictedSteps = 16;

// A decoder's build (20 µs besides): each codebook entry read and counted (6 ns), each
// entry with a code given its code and its place in the decode tables (30 ns), the sort
// of those (4 ns for each of log2(entries) steps), each value it lists unpacked (3 ns);
// each partition-map entry of a residue (an allocation, 50 ns); each point of floor 0's
// bark map of each block size (50 ns); each sample of the transforms of both block sizes
// (20 ns).
constexpr long long kBuild = 200000;
constexpr long long kBookEntry = 60;
constexpr long long kCodedEntry = 300;
constexpr long long kSortStep = 40;
constexpr long long kBookValue = 30;
constexpr long long kPartitionEntry = 500;
constexpr long long kBarkPoint = 500;
constexpr long long kTransformSample = 200;

// What decoding one audio packet of a mode may cost: `fixed` whatever the packet holds,
// and a codeword for each bit of the packet, up to `codewords`.
struct ModeWork {
    long long fixed = 0;
    long long codewords = 0;
};

// The packet's cost, by its size.
long long PacketWork(const ModeWork& mode, long bytes);

// The decoder's parts, as its setup header gives them.
struct FloorShape {
    bool lsp = false;  // floor 0
    long order = 0;
    long barkMap = 0;
    long codewords = 0;  // the most one packet reads for a channel
};
struct ResidueShape {
    int type = 0;
    long begin = 0;
    long end = 0;
    long stages = 0;
};
// A residue as a packet runs it, over so many channels of its submap.
struct ResidueRun {
    const ResidueShape* residue;
    long channels;
};

// One audio packet of block size n: each channel's floor, each submap's residue and the
// mapping's coupling steps.
ModeWork WorkOfMode(long n, const std::vector<const FloorShape*>& channelFloors,
                    const std::vector<ResidueRun>& residues, long couplingSteps);

// Building a codebook's decoder, and the part of a build that each block size takes.
long long BookBuildWork(long entries, long used, long values);
long long BlockBuildWork(long n);

// What one fill may do: read and decode a buffer of the costliest sound the game plays
// (mono or stereo, floor 0 of order 255 on every channel, eight residue stages over the
// whole block, 256 coupling steps, at whichever block size costs most a frame, its
// packets holding a bit for each codeword the decoder may read). Each fill may also
// build one decoder: the largest the header limits allow, a codebook of all the values
// they allow, at both block sizes of 8192.
long long CostliestFillWork(int bufferBytes);
long long LargestBuildWork();

}  // namespace vorbiswork
