#include "audio/vorbis_stream_cost.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

// Each reader below follows libvorbis's own reader of the same part, step by step: it
// takes what libvorbis allocates at the same point and gives up only where libvorbis
// gives up, so that nothing libvorbis would build goes uncounted.

namespace {

// libvorbis 1.3's structures on a 64-bit machine, each allocated on its own.
constexpr size_t kSetupInfoBytes = 5784;  // codec_setup_info, one for each stream
constexpr size_t kStaticBookBytes = 72;
constexpr size_t kDecodeBookBytes = 96;
constexpr size_t kFloor0Bytes = 112;
constexpr size_t kFloor1Bytes = 1120;
constexpr size_t kResidueBytes = 2848;
constexpr size_t kMappingBytes = 3208;
constexpr size_t kModeBytes = 16;
constexpr size_t kBackendBytes = 232;  // private_state
constexpr size_t kMdctBytes = 32;
constexpr size_t kFloor0LookBytes = 48;
constexpr size_t kFloor1LookBytes = 1328;
constexpr size_t kResidueLookBytes = 80;
constexpr size_t kPointerBytes = 8;
constexpr size_t kLongBytes = 8;
constexpr size_t kIntBytes = 4;
constexpr size_t kFloatBytes = 4;
// A decoding codebook's first lookup table has at most 2^8 words.
constexpr size_t kFirstTableBytes = 256 * kIntBytes;

// The format's own limits.
constexpr long kBookSync = 0x564342;
constexpr long kFloorTypes = 2;
constexpr long kResidueTypes = 3;
constexpr long kMaxFloor1Posts = 63;
constexpr long kMaxBlockSize = 8192;
constexpr long kMinBlockSize = 64;
// An audio packet's mapping runs at most 16 submaps.
constexpr size_t kMaxSubmaps = 16;

// What malloc takes for a request, at most, counted as its usable size and two header
// words: glibc adds a header word and rounds up to 16 bytes, 32 at least, and hands out
// a free chunk of up to 16 bytes more whole; from 128 KiB up it maps whole pages apart.
constexpr size_t kMappedFrom = 128 << 10;
constexpr size_t kMostChunkOverhead = 4096 + 16;
size_t Chunk(size_t bytes)
{
    return bytes < kMappedFrom ? std::max<size_t>(32, (bytes + 23) & ~size_t{15}) + 24 : bytes + kMostChunkOverhead;
}

struct Heap {
    void Take(size_t bytes) { total += Chunk(bytes); }
    void Take(size_t count, size_t bytes) { total += count * Chunk(bytes); }
    size_t total = 0;
};

size_t AlignedToWord(size_t bytes)
{
    return (bytes + 7) & ~size_t{7};
}

long BitsFor(uint32_t value)
{
    long bits = 0;
    for (; value > 0; value >>= 1)
        ++bits;
    return bits;
}

// The largest v with v^dimensions <= entries: how many values a codebook of map type 1
// lists.
long LatticeValues(long entries, long dimensions)
{
    if (entries < 1 || dimensions < 1)
        return 0;
    const auto fits = [&](long v) {
        if (v == 1)
            return true;  // so many dimensions of one value each: no product to count
        long product = 1;
        for (long i = 0; i < dimensions; ++i) {
            if (product > entries / v)
                return false;
            product *= v;
        }
        return true;
    };
    long v = std::max(1L, std::lround(std::pow(static_cast<double>(entries), 1.0 / static_cast<double>(dimensions))));
    while (v > 1 && !fits(v))
        --v;
    while (fits(v + 1))
        ++v;
    return v;
}

// A header packet's bits, read as libvorbis reads them: past its end every read gives -1.
class Packet {
public:
    explicit Packet(const std::string& bytes)
        : Packet(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<long>(bytes.size()))
    {
    }
    Packet(const unsigned char* bytes, long size)
    {
        oggpack_readinit(&bits, const_cast<unsigned char*>(bytes), static_cast<int>(size));
    }
    long Read(long count) { return oggpack_read(&bits, static_cast<int>(count)); }
    // A 32-bit field libvorbis keeps in an int.
    int32_t ReadInt() { return static_cast<int32_t>(static_cast<uint32_t>(Read(32))); }
    void Skip(long count) { oggpack_adv(&bits, static_cast<int>(count)); }
    long Bytes() const { return bits.storage; }
    long BytesLeft() { return bits.storage - oggpack_bytes(&bits); }
    // The packet type and "vorbis" that begin every header.
    bool Begins(long type)
    {
        const long read = Read(8);
        char name[6];
        for (char& letter : name)
            letter = static_cast<char>(Read(8));
        return read == type && std::memcmp(name, "vorbis", sizeof name) == 0;
    }

private:
    oggpack_buffer bits;
};

struct Identification {
    long channels = 0;
    long shortBlock = 0;
    long longBlock = 0;
};

struct Book {
    long entries = 0;
    long dimensions = 0;
    long used = 0;  // entries with a code
    long mapType = 0;
    bool decodable = true;  // its codes fill its tree
};

// What one stream takes: `heap` as libvorbis reads the headers, `decoder` once it starts
// decoding, and the most that one audio packet takes of each channel's floor and residue.
struct Reckoning {
    Identification id;
    std::vector<Book> books;
    long floors = 0;
    long residues = 0;
    Heap heap;
    Heap decoder;
    Heap packets;
    size_t floorPacketBytes = 0;
    size_t residuePacketBytes = 0;
    long codebookValues = 0;
    std::string flaw;
    std::vector<vorbiswork::FloorShape> floorShapes;
    std::vector<vorbiswork::ResidueShape> residueShapes;
    // Each mapping's packet of a short block and of a long one.
    std::vector<std::array<vorbiswork::ModeWork, 2>> mappingWork;
    std::vector<vorbiswork::ModeWork> modeWork;
    long long buildWork = 0;
};

bool ReadIdentification(Packet& packet, Identification& id)
{
    if (!packet.Begins(1) || packet.Read(32) != 0)
        return false;
    id.channels = packet.Read(8);
    const long rate = packet.Read(32);
    packet.Skip(3 * 32);  // bitrates
    const long shortBits = packet.Read(4);
    const long longBits = packet.Read(4);
    if (shortBits < 0 || longBits < 0)
        return false;
    id.shortBlock = 1L << shortBits;
    id.longBlock = 1L << longBits;
    return rate >= 1 && id.channels >= 1 && id.shortBlock >= kMinBlockSize && id.longBlock >= id.shortBlock &&
           id.longBlock <= kMaxBlockSize && packet.Read(1) == 1;
}

bool ReadComment(Packet& packet, Heap& heap)
{
    if (!packet.Begins(3))
        return false;
    const int32_t vendorLength = packet.ReadInt();
    if (vendorLength < 0 || vendorLength > packet.Bytes() - 8)
        return false;
    heap.Take(static_cast<size_t>(vendorLength) + 1);
    packet.Skip(8L * vendorLength);
    const int32_t comments = packet.ReadInt();
    if (comments < 0 || comments > packet.BytesLeft() >> 2)
        return false;
    heap.Take((static_cast<size_t>(comments) + 1) * kPointerBytes);
    heap.Take((static_cast<size_t>(comments) + 1) * kIntBytes);
    for (int32_t i = 0; i < comments; ++i) {
        const int32_t length = packet.ReadInt();
        if (length < 0 || length > packet.BytesLeft())
            return false;
        heap.Take(static_cast<size_t>(length) + 1);
        packet.Skip(8L * length);
    }
    return packet.Read(1) == 1;
}

// Whether libvorbis's decoder can give codes to a codebook's entries. It gives each used
// entry, in order, the lowest free code of its length, which leaves free codes of
// distinct lengths only: it runs out exactly when the entries' shares of the code tree,
// 2^-length each, add up to more than the whole. It refuses such an over-full tree, and
// one whose shares leave some of it free (an under-full one), but for a single entry of
// length 1.
class CodeShares {
public:
    // So many entries of the length, 1 to 32.
    void Add(long length, long count = 1)
    {
        shares = std::min(shares + static_cast<uint64_t>(count) * (kWhole >> length), 2 * kWhole);
        if (used == 0 && count > 0)
            firstLength = length;
        used += count;
    }
    long Used() const { return used; }
    bool Full() const { return shares == kWhole || (used == 1 && firstLength == 1); }

private:
    static constexpr uint64_t kWhole = uint64_t{1} << 32;
    uint64_t shares = 0;
    long used = 0;
    long firstLength = 0;
};

bool ReadCodeLengths(Packet& packet, Heap& heap, Book& book)
{
    switch (packet.Read(1)) {
    case 0: {
        const long sparse = packet.Read(1);
        if ((book.entries * (sparse != 0 ? 1 : 5) + 7) >> 3 > packet.BytesLeft())
            return false;
        heap.Take(static_cast<size_t>(book.entries));
        CodeShares codes;
        for (long i = 0; i < book.entries; ++i) {
            if (sparse != 0 && packet.Read(1) == 0)
                continue;
            const long length = packet.Read(5);
            if (length == -1)
                return false;
            codes.Add(length + 1);
        }
        book.used = codes.Used();
        book.decodable = codes.Full();
        return true;
    }
    case 1: {
        // Lengths in order: a count of entries of each length from the first.
        long length = packet.Read(5) + 1;
        if (length == 0)
            return false;
        heap.Take(static_cast<size_t>(book.entries));
        CodeShares codes;
        for (long i = 0; i < book.entries; ++length) {
            const long count = packet.Read(BitsFor(static_cast<uint32_t>(book.entries - i)));
            if (count == -1 || length > 32 || count > book.entries - i || (count > 0 && (count - 1) >> (length - 1) > 1))
                return false;
            codes.Add(length, count);
            i += count;
        }
        book.used = book.entries;
        book.decodable = codes.Full();
        return true;
    }
    default:
        return false;
    }
}

bool ReadValues(Packet& packet, Heap& heap, Book& book)
{
    book.mapType = packet.Read(4);
    if (book.mapType == 0)
        return true;
    if (book.mapType != 1 && book.mapType != 2)
        return false;
    packet.Skip(2 * 32);  // minimum and delta
    const long valueBits = packet.Read(4) + 1;
    if (packet.Read(1) == -1)
        return false;
    const long values =
        book.mapType == 2 ? book.entries * book.dimensions : LatticeValues(book.entries, book.dimensions);
    if ((values * valueBits + 7) >> 3 > packet.BytesLeft())
        return false;
    heap.Take(static_cast<size_t>(values) * kLongBytes);
    packet.Skip(values * valueBits);
    return true;
}

bool ReadBook(Packet& packet, Reckoning& r)
{
    r.heap.Take(kStaticBookBytes);
    Book book;
    if (packet.Read(24) != kBookSync)
        return false;
    book.dimensions = packet.Read(16);
    book.entries = packet.Read(24);
    if (book.entries == -1 ||
        BitsFor(static_cast<uint32_t>(book.dimensions)) + BitsFor(static_cast<uint32_t>(book.entries)) > 24)
        return false;
    r.codebookValues += book.entries * std::max(book.dimensions, 1L);
    if (!ReadCodeLengths(packet, r.heap, book) || !ReadValues(packet, r.heap, book))
        return false;
    r.books.push_back(book);
    if (r.flaw.empty() && !book.decodable)
        r.flaw = "a Vorbis codebook whose codes libvorbis cannot decode";
    if (r.flaw.empty() && book.mapType != 0 && book.dimensions == 0)
        r.flaw = "a Vorbis codebook of values in no dimensions";

    // Decoding, only the entries with a code are kept: their codes (made in a scratch
    // list first), values, indices and lengths, and a first lookup table.
    const long values = book.mapType != 0 ? book.used * book.dimensions : 0;
    r.buildWork += vorbiswork::BookBuildWork(book.entries, book.used, values);
    if (book.used > 0) {
        const auto used = static_cast<size_t>(book.used);
        r.decoder.Take(3, used * kIntBytes);
        if (book.mapType != 0)
            r.decoder.Take(used * static_cast<size_t>(book.dimensions) * kFloatBytes);
        r.decoder.Take(used);
        r.decoder.Take(kFirstTableBytes);
    }
    return true;
}

bool IsBookOfValues(const Reckoning& r, long index)
{
    return index >= 0 && index < static_cast<long>(r.books.size()) && r.books[static_cast<size_t>(index)].mapType != 0;
}

// Floor 0 maps the spectrum through a linear table of each block size, made on the first
// packet of that size, and takes a vector of its order and its widest book each packet.
bool ReadFloor0(Packet& packet, Reckoning& r)
{
    r.heap.Take(kFloor0Bytes);
    const long order = packet.Read(8);
    const long rate = packet.Read(16);
    const long barkMap = packet.Read(16);
    packet.Skip(6 + 8);  // amplitude bits and dB
    const long books = packet.Read(4) + 1;
    if (order < 1 || rate < 1 || barkMap < 1 || books < 1)
        return false;
    long widest = 0;
    for (long i = 0; i < books; ++i) {
        const long book = packet.Read(8);
        if (!IsBookOfValues(r, book) || r.books[static_cast<size_t>(book)].dimensions < 1)
            return false;
        widest = std::max(widest, r.books[static_cast<size_t>(book)].dimensions);
    }
    r.decoder.Take(kFloor0LookBytes);
    r.decoder.Take(2 * kPointerBytes);
    for (const long blockSize : {r.id.shortBlock, r.id.longBlock}) {
        r.decoder.Take(static_cast<size_t>(blockSize / 2 + 1) * kIntBytes);
        r.buildWork += vorbiswork::kBarkPoint * (blockSize / 2);
    }
    r.floorShapes.push_back({true, order, barkMap, order + 1});
    r.floorPacketBytes = std::max(r.floorPacketBytes, AlignedToWord(static_cast<size_t>(order + widest + 1) * kFloatBytes));
    return true;
}

// Floor 1 takes a value of each of its posts each packet.
bool ReadFloor1(Packet& packet, Reckoning& r)
{
    r.heap.Take(kFloor1Bytes);
    const long partitions = packet.Read(5);
    std::vector<long> partitionClass;
    long classes = 0;
    for (long i = 0; i < partitions; ++i) {
        partitionClass.push_back(packet.Read(4));
        if (partitionClass.back() < 0)
            return false;
        classes = std::max(classes, partitionClass.back() + 1);
    }
    std::vector<long> classDimensions;
    const auto books = static_cast<long>(r.books.size());
    for (long i = 0; i < classes; ++i) {
        classDimensions.push_back(packet.Read(3) + 1);
        const long subclasses = packet.Read(2);
        if (subclasses < 0)
            return false;
        const long masterBook = subclasses != 0 ? packet.Read(8) : 0;
        if (masterBook < 0 || masterBook >= books)
            return false;
        for (long k = 0; k < 1L << subclasses; ++k) {
            const long book = packet.Read(8) - 1;
            if (book < -1 || book >= books)
                return false;
        }
    }
    packet.Skip(2);  // multiplier
    const long rangeBits = packet.Read(4);
    if (rangeBits < 0)
        return false;
    std::vector<long> posts = {0, 1L << rangeBits};
    for (const long partition : partitionClass) {
        const long count = classDimensions[static_cast<size_t>(partition)];
        if (static_cast<long>(posts.size()) - 2 + count > kMaxFloor1Posts)
            return false;
        for (long k = 0; k < count; ++k) {
            posts.push_back(packet.Read(rangeBits));
            if (posts.back() < 0 || posts.back() >= 1L << rangeBits)
                return false;
        }
    }
    std::sort(posts.begin(), posts.end());
    if (std::adjacent_find(posts.begin(), posts.end()) != posts.end())
        return false;
    r.decoder.Take(kFloor1LookBytes);
    r.floorShapes.push_back({false, 0, 0, static_cast<long>(posts.size()) + partitions});
    r.floorPacketBytes = std::max(r.floorPacketBytes, AlignedToWord(posts.size() * kIntBytes));
    return true;
}

long BitCount(long value)
{
    long count = 0;
    for (; value > 0; value &= value - 1)
        ++count;
    return count;
}

// A residue's lookup holds a partition map of partitions^dimensions entries of its phrase
// book, a small allocation each; each packet it takes a partition word per channel for
// every group of samples.
bool ReadResidue(Packet& packet, Reckoning& r, int type)
{
    r.heap.Take(kResidueBytes);
    const long begin = packet.Read(24);
    const long end = packet.Read(24);
    const long grouping = packet.Read(24) + 1;
    const long partitions = packet.Read(6) + 1;
    const long phraseBook = packet.Read(8);
    if (phraseBook < 0)
        return false;
    std::vector<long> cascades;
    long stageBooks = 0;
    long stages = 0;
    for (long i = 0; i < partitions; ++i) {
        long cascade = packet.Read(3);
        const long more = packet.Read(1);
        if (more < 0)
            return false;
        if (more != 0) {
            const long high = packet.Read(5);
            if (high < 0)
                return false;
            cascade |= high << 3;
        }
        cascades.push_back(cascade);
        stageBooks += BitCount(cascade);
        stages = std::max(stages, BitsFor(static_cast<uint32_t>(cascade)));
    }
    for (long i = 0; i < stageBooks; ++i) {
        const long book = packet.Read(8);
        if (book < 0)
            return false;
        if (!IsBookOfValues(r, book))
            return false;
    }
    if (phraseBook >= static_cast<long>(r.books.size()))
        return false;
    const Book& phrase = r.books[static_cast<size_t>(phraseBook)];
    if (phrase.dimensions < 1)
        return false;
    long partitionValues = 1;
    for (long i = 0; i < phrase.dimensions; ++i) {
        partitionValues *= partitions;
        if (partitionValues > phrase.entries)
            return false;
    }

    r.decoder.Take(kResidueLookBytes);
    r.decoder.Take(static_cast<size_t>(partitions) * kPointerBytes);
    for (const long cascade : cascades) {
        if (const long stages = BitsFor(static_cast<uint32_t>(cascade)); stages > 0)
            r.decoder.Take(static_cast<size_t>(stages) * kPointerBytes);
    }
    r.decoder.Take(static_cast<size_t>(partitionValues) * kPointerBytes);
    r.decoder.Take(static_cast<size_t>(partitionValues), static_cast<size_t>(phrase.dimensions) * kIntBytes);
    r.buildWork += vorbiswork::kPartitionEntry * partitionValues;
    r.residueShapes.push_back({type, begin, end, stages});
    // A partition word holds at least one group of a channel's half block; residue 2,
    // which interleaves the channels, takes as many for all of them together.
    r.residuePacketBytes =
        std::max(r.residuePacketBytes, static_cast<size_t>(r.id.longBlock / 2 / grouping + 2) * kPointerBytes);
    return true;
}

bool ReadMapping(Packet& packet, Reckoning& r)
{
    r.heap.Take(kMappingBytes);
    const long hasSubmaps = packet.Read(1);
    if (hasSubmaps < 0)
        return false;
    const long submaps = hasSubmaps != 0 ? packet.Read(4) + 1 : 1;
    if (submaps <= 0)
        return false;
    const long coupled = packet.Read(1);
    if (coupled < 0)
        return false;
    long steps = 0;
    if (coupled != 0) {
        steps = packet.Read(8) + 1;
        if (steps <= 0)
            return false;
        const long channelBits = BitsFor(static_cast<uint32_t>(r.id.channels - 1));
        for (long i = 0; i < steps; ++i) {
            const long magnitude = packet.Read(channelBits);
            const long angle = packet.Read(channelBits);
            if (magnitude < 0 || angle < 0 || magnitude == angle || magnitude >= r.id.channels || angle >= r.id.channels)
                return false;
        }
    }
    if (packet.Read(2) != 0)
        return false;
    std::vector<long> channelSubmap(static_cast<size_t>(r.id.channels), 0);
    if (submaps > 1) {
        for (long& submap : channelSubmap) {
            submap = packet.Read(4);
            if (submap < 0 || submap >= submaps)
                return false;
        }
    }
    std::vector<long> floors;
    std::vector<long> residues;
    for (long i = 0; i < submaps; ++i) {
        packet.Skip(8);  // time submap, unused
        floors.push_back(packet.Read(8));
        if (floors.back() < 0 || floors.back() >= r.floors)
            return false;
        residues.push_back(packet.Read(8));
        if (residues.back() < 0 || residues.back() >= r.residues)
            return false;
    }

    // A packet runs each channel's floor and each submap's residue over its channels.
    std::vector<const vorbiswork::FloorShape*> channelFloors;
    std::vector<long> submapChannels(static_cast<size_t>(submaps), 0);
    for (const long submap : channelSubmap) {
        channelFloors.push_back(&r.floorShapes[static_cast<size_t>(floors[static_cast<size_t>(submap)])]);
        ++submapChannels[static_cast<size_t>(submap)];
    }
    std::vector<vorbiswork::ResidueRun> residueRuns;
    for (size_t i = 0; i < residues.size(); ++i)
        residueRuns.push_back({&r.residueShapes[static_cast<size_t>(residues[i])], submapChannels[i]});
    r.mappingWork.push_back({vorbiswork::WorkOfMode(r.id.shortBlock, channelFloors, residueRuns, steps),
                             vorbiswork::WorkOfMode(r.id.longBlock, channelFloors, residueRuns, steps)});
    return true;
}

// A list of parts, their count less one in `bits` bits: how many there are, or 0 where
// the list stops libvorbis.
template <typename ReadPart>
long ReadParts(Packet& packet, long bits, const ReadPart& readPart)
{
    const long count = packet.Read(bits) + 1;
    if (count <= 0)
        return 0;
    for (long i = 0; i < count; ++i) {
        if (!readPart())
            return 0;
    }
    return count;
}

// The setup header: codebooks, time slots (unused), floors, residues, mappings, modes.
bool ReadSetup(Packet& packet, Reckoning& r)
{
    if (!packet.Begins(5) || ReadParts(packet, 8, [&] { return ReadBook(packet, r); }) == 0 ||
        ReadParts(packet, 6, [&] { return packet.Read(16) == 0; }) == 0)
        return false;
    r.floors = ReadParts(packet, 6, [&] {
        const long type = packet.Read(16);
        return type >= 0 && type < kFloorTypes && (type == 0 ? ReadFloor0(packet, r) : ReadFloor1(packet, r));
    });
    if (r.floors == 0)
        return false;
    r.residues = ReadParts(packet, 6, [&] {
        const long type = packet.Read(16);
        return type >= 0 && type < kResidueTypes && ReadResidue(packet, r, static_cast<int>(type));
    });
    if (r.residues == 0)
        return false;
    const long mappings = ReadParts(packet, 6, [&] { return packet.Read(16) == 0 && ReadMapping(packet, r); });
    if (mappings == 0)
        return false;
    const long modes = ReadParts(packet, 6, [&] {
        r.heap.Take(kModeBytes);
        const long longBlock = packet.Read(1);
        const long window = packet.Read(16);
        const long transform = packet.Read(16);
        const long mapping = packet.Read(8);
        if (longBlock < 0 || window >= 1 || transform >= 1 || mapping < 0 || mapping >= mappings)
            return false;
        r.modeWork.push_back(r.mappingWork[static_cast<size_t>(mapping)][static_cast<size_t>(longBlock)]);
        return true;
    });
    return modes > 0 && packet.Read(1) == 1;
}

// The decoder libvorbis builds once the headers are in, besides the codebooks', floors'
// and residues' tables counted as they were read: the transforms of both block sizes, a
// sample buffer of each channel, and the store each audio packet is decoded into.
void TakeDecoder(Reckoning& r)
{
    const auto channels = static_cast<size_t>(r.id.channels);
    const auto longBlock = static_cast<size_t>(r.id.longBlock);
    Heap& heap = r.decoder;
    r.buildWork += vorbiswork::kBuild + vorbiswork::BlockBuildWork(r.id.shortBlock) +
                   vorbiswork::BlockBuildWork(r.id.longBlock);
    heap.Take(kBackendBytes);
    heap.Take(2, kPointerBytes);
    heap.Take(2, kMdctBytes);
    for (const long blockSize : {r.id.shortBlock, r.id.longBlock}) {
        const auto n = static_cast<size_t>(blockSize);
        heap.Take(n / 4 * kIntBytes);
        heap.Take((n + n / 4) * kFloatBytes);
    }
    heap.Take(r.books.size() * kDecodeBookBytes);
    heap.Take(2, channels * kPointerBytes);
    heap.Take(channels, longBlock * kFloatBytes);
    heap.Take(static_cast<size_t>(r.floors) * kPointerBytes);
    heap.Take(static_cast<size_t>(r.residues) * kPointerBytes);

    // One packet: a block of samples per channel, then each channel's floor and residue,
    // every piece word-aligned in the block's store. A piece that does not fit takes a
    // block of its own, as does each piece after it, while the store the packet began
    // with, all an earlier packet took at most, waits to be freed with them: twice the
    // most a packet takes. Before the next packet the store becomes one block of all this
    // one took, by realloc from its last piece: no more than twice again. Each block of a
    // piece is kept on a list by a link of two pointers.
    const size_t packet = AlignedToWord(channels * kPointerBytes) +
                          channels * (longBlock * kFloatBytes + r.floorPacketBytes + r.residuePacketBytes);
    const size_t pieces = 3 * channels + 1 + kMaxSubmaps;
    r.packets.total += 2 * packet + pieces * (kMostChunkOverhead + Chunk(2 * kPointerBytes));
}

}  // namespace

bool IsVorbisComment(const unsigned char* bytes, long size)
{
    Packet packet(bytes, size);
    Heap unused;
    return ReadComment(packet, unused);
}

VorbisStreamCost CostOfVorbisStream(const std::vector<std::string>& headers)
{
    Reckoning r;
    r.heap.Take(kSetupInfoBytes);
    const auto read = [&](size_t index, const auto& reader) {
        if (index >= headers.size())
            return false;
        Packet packet(headers[index]);
        return reader(packet);
    };
    const bool whole = read(0, [&](Packet& p) { return ReadIdentification(p, r.id); }) &&
                       read(1, [&](Packet& p) { return ReadComment(p, r.heap); }) &&
                       read(2, [&](Packet& p) { return ReadSetup(p, r); });
    if (whole)
        TakeDecoder(r);
    VorbisStreamCost cost;
    cost.codebookValues = r.codebookValues;
    cost.whole = whole;
    if (whole)
        cost.flaw = r.flaw;
    cost.builtBytes = r.heap.total + (whole ? r.decoder.total : 0);
    cost.heapBytes = cost.builtBytes + (whole ? r.packets.total : 0);
    if (whole) {
        cost.buildWork = r.buildWork;
        cost.modes = std::move(r.modeWork);
        cost.modeBits = static_cast<int>(BitsFor(static_cast<uint32_t>(cost.modes.size() - 1)));
    }
    return cost;
}
