#include "audio/vorbis_work.h"

#include <algorithm>

#include "audio/vorbis_headers.h"

namespace vorbiswork {

namespace {

constexpr long kLargestBlock = 8192;
constexpr long kPlayedChannels = 2;  // mono or stereo: what the game plays
constexpr long long kPageHeaderBytes = 27 + 255;
constexpr long long kPageBodyBytes = 255 * 255;

long long Log2(long n)
{
    long long bits = 0;
    for (; n > 1; n >>= 1)
        ++bits;
    return bits;
}

}  // namespace

long long PacketWork(const ModeWork& mode, long bytes)
{
    return mode.fixed + kCodeword * std::min(mode.codewords, 8LL * std::max(bytes, 0L));
}

ModeWork WorkOfMode(long n, const std::vector<const FloorShape*>& channelFloors,
                    const std::vector<ResidueRun>& residues, long couplingSteps)
{
    const long half = n / 2;
    ModeWork work;
    work.fixed = kAudioPacket;
    for (const FloorShape* floor : channelFloors) {
        work.fixed += kChannel + kTransform * n * Log2(n);
        // The curve is worked out once for each run of points on one bark of the map.
        if (floor->lsp)
            work.fixed += std::min(half, floor->barkMap) * (kBarkRun + kOrderTerm * floor->order);
        work.codewords += floor->codewords;
    }
    for (const ResidueRun& run : residues) {
        const ResidueShape& residue = *run.residue;
        // Residue 2 interleaves its channels into one vector; 0 and 1 run over each.
        const long width = residue.type == 2 ? half * run.channels : half;
        const long vectors = residue.type == 2 ? 1 : run.channels;
        const long long range = std::max(0L, std::min(residue.end, width) - residue.begin) * vectors;
        // Every stage passes over each value of its range; a codeword gives one value at
        // least, and a phrase word names one partition at least.
        work.fixed += kResidueValue * residue.stages * range;
        work.codewords += (residue.stages + 1) * range;
    }
    const long long unpredicted = std::min<long long>(couplingSteps, kUnpredictedSteps);
    work.fixed += half * (kCouplingStep * couplingSteps + kUnpredictedStep * unpredicted);
    return work;
}

long long BookBuildWork(long entries, long used, long values)
{
    return kBookEntry * entries + (kCodedEntry + kSortStep * Log2(used)) * used + kBookValue * values;
}

long long BlockBuildWork(long n)
{
    return kTransformSample * n;
}

long long CostliestFillWork(int bufferBytes)
{
    long long costliest = 0;
    for (long channels = 1; channels <= kPlayedChannels; ++channels) {
        const FloorShape floor{true, 255, 65535, 256};
        const ResidueShape residue{2, 0, channels * kLargestBlock, 8};
        const std::vector<const FloorShape*> floors(static_cast<size_t>(channels), &floor);
        const long frames = bufferBytes / (2 * channels);
        for (long n = 64; n <= kLargestBlock; n *= 2) {
            const ModeWork mode = WorkOfMode(n, floors, {{&residue, channels}}, channels > 1 ? 256 : 0);
            const long bytes = static_cast<long>((mode.codewords + 7) / 8);
            const long long pages = bytes / kPageBodyBytes + 1;
            // A buffer takes the frames of so many blocks, with the one before that only
            // primes the decoder and the one whose frames it ends amid.
            const long long packets = frames / (n / 2) + 2;
            const long long reading = kByte * (bytes + pages * kPageHeaderBytes) + kPage * pages;
            const long long packet = kPacket + PacketWork(mode, bytes) + reading;
            costliest = std::max(costliest, packets * packet);
        }
    }
    return costliest;
}

long long LargestBuildWork()
{
    return kBuild + BookBuildWork(kMaxCodebookValues, kMaxCodebookValues, kMaxCodebookValues) +
           2 * BlockBuildWork(kLargestBlock);
}

}  // namespace vorbiswork
