#pragma once
// Ogg Vorbis streams of any shape a setup header can take: as many codebooks, floors,
// residues and comments as asked, of any size, then audio packets of random bits, so
// that libvorbis builds its whole decoder and decodes what it can. The shapes that cost
// libvorbis most are made this way, to hold what it really takes against what the game
// reckons it takes.
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "codebook_attack.h"

namespace testsound {

// The entries take codes of one length, or of two lengths, the longer for the last
// ones, so that they fill the code tree, as libvorbis asks; `full` false leaves the tree
// short unless the entries are a power of two. `lengths`, when given, lists each entry's
// code length instead, 0 for an unused entry; `runs`, when given, how many entries in
// order take codes of 1 bit, 2 bits and so on. A book of values lists one bit for each
// value of its lattice.
struct ShapeBook {
    ShapeBook(long entries = 2, long dimensions = 1, bool values = true)
        : entries(entries), dimensions(dimensions), values(values)
    {
    }
    long entries;
    long dimensions;
    bool values;
    bool full = true;
    std::vector<int> lengths;
    std::vector<long> runs;
};

// Floor 0 reads one book; floor 1 has `partitions` partitions of one class of
// `dimensions` posts, each post a value of the packet's own.
struct ShapeFloor {
    int type = 1;
    int order = 8;       // floor 0
    int book = 0;        // floor 0
    int partitions = 1;  // floor 1
    int dimensions = 2;  // floor 1
};

// Every partition class decodes one stage with `stageBook`; the phrase book names the
// classes of partitions^dimensions groups at once.
struct ShapeResidue {
    int type = 2;
    long begin = 0;
    long end = 1 << 12;
    long grouping = 16;
    int partitions = 2;
    int phraseBook = 0;
    int stageBook = 0;
};

struct VorbisShape {
    int channels = 1;
    int shortBits = 8;  // blocks of 256
    int longBits = 11;  // and 2048
    long comments = 0;  // empty ones
    std::vector<ShapeBook> books = {ShapeBook{}};
    std::vector<ShapeFloor> floors = {ShapeFloor{}};
    std::vector<ShapeResidue> residues = {ShapeResidue{}};
    // The one mapping's submap uses these; the one mode is of long blocks.
    int floor = 0;
    int residue = 0;
    int audioPackets = 64;
    // Each packet's bytes are drawn from 64 to 255, unless given.
    long audioPacketBytes = 0;
    // Logical streams of one empty packet each, begun beside the Vorbis stream.
    int otherStreams = 0;
};

// A few KB that cost libvorbis some 260 MB as the stream first plays: one phrase book of
// 44^3 entries in 3 dimensions shared by 64 residues of 44 partition classes, each
// residue's partition map an allocation for every entry of the book.
inline VorbisShape ResidueMapAttack()
{
    VorbisShape shape;
    shape.books = {ShapeBook(85184, 3, false), ShapeBook(16, 1, true)};
    shape.residues.assign(64, ShapeResidue{2, 0, 4096, 16, 44, 0, 1});
    shape.audioPackets = 4;
    return shape;
}

// A plain stream whose one codebook, the residue's phrase book, gives codes that leave
// its tree short: libvorbis reads the headers but cannot build a decoder for them.
inline VorbisShape UndecodableCodebook()
{
    VorbisShape shape;
    shape.books = {ShapeBook(3)};
    shape.books[0].full = false;
    shape.audioPackets = 8;
    return shape;
}

namespace shape {

inline long LatticeSide(long entries, long dimensions)
{
    long side = 1;
    for (;;) {
        long product = 1;
        for (long i = 0; i < dimensions && product <= entries; ++i)
            product *= side + 1;
        if (product > entries)
            return side;
        ++side;
    }
}

// Unordered lengths, 5 bits each, with a flag for each entry where some are unused.
inline void WriteLengths(attack::Bits& bits, const std::vector<int>& lengths)
{
    const bool sparse = std::find(lengths.begin(), lengths.end(), 0) != lengths.end();
    bits.Write(0, 1);
    bits.Write(sparse ? 1 : 0, 1);
    for (const int length : lengths) {
        if (sparse)
            bits.Write(length > 0 ? 1 : 0, 1);
        if (length > 0)
            bits.Write(static_cast<unsigned long>(length - 1), 5);
    }
}

// Ordered lengths: `shorter` entries of a length one less than the entries need, then
// the rest.
inline void WriteOrderedLengths(attack::Bits& bits, const ShapeBook& book)
{
    if (!book.runs.empty()) {
        bits.Write(1, 1);
        bits.Write(0, 5);  // from 1 bit
        long written = 0;
        for (const long run : book.runs) {
            bits.Write(static_cast<unsigned long>(run), attack::BitsFor(book.entries - written));
            written += run;
        }
        return;
    }
    const int length = std::max(1, attack::BitsFor(book.entries - 1));
    long shorter = book.full ? (1L << length) - book.entries : 0;
    if (shorter == book.entries)
        shorter = 0;
    bits.Write(1, 1);
    if (shorter > 0) {
        bits.Write(static_cast<unsigned long>(length - 2), 5);
        bits.Write(static_cast<unsigned long>(shorter), attack::BitsFor(book.entries));
    } else {
        bits.Write(static_cast<unsigned long>(length - 1), 5);
    }
    bits.Write(static_cast<unsigned long>(book.entries - shorter), attack::BitsFor(book.entries - shorter));
}

inline void WriteBook(attack::Bits& bits, const ShapeBook& book)
{
    bits.Write(0x564342, 24);
    bits.Write(static_cast<unsigned long>(book.dimensions), 16);
    bits.Write(static_cast<unsigned long>(book.entries), 24);
    if (book.lengths.empty())
        WriteOrderedLengths(bits, book);
    else
        WriteLengths(bits, book.lengths);
    if (!book.values) {
        bits.Write(0, 4);
        return;
    }
    bits.Write(1, 4);            // a lattice of values
    bits.Write(0x60000000, 32);  // minimum
    bits.Write(0x60100000, 32);  // delta
    bits.Write(0, 4);            // one bit a value
    bits.Write(0, 1);            // not a sequence
    const long values = LatticeSide(book.entries, book.dimensions);
    for (long i = 0; i < values; ++i)
        bits.Write(static_cast<unsigned long>(i & 1), 1);
}

inline void WriteFloor(attack::Bits& bits, const ShapeFloor& floor)
{
    bits.Write(static_cast<unsigned long>(floor.type), 16);
    if (floor.type == 0) {
        bits.Write(static_cast<unsigned long>(floor.order), 8);
        bits.Write(44100, 16);  // rate
        bits.Write(64, 16);     // bark map size
        bits.Write(6, 6);       // amplitude bits
        bits.Write(80, 8);      // amplitude dB
        bits.Write(0, 4);       // one book
        bits.Write(static_cast<unsigned long>(floor.book), 8);
        return;
    }
    bits.Write(static_cast<unsigned long>(floor.partitions), 5);
    for (int i = 0; i < floor.partitions; ++i)
        bits.Write(0, 4);  // class 0
    bits.Write(static_cast<unsigned long>(floor.dimensions - 1), 3);
    bits.Write(0, 2);  // no subclasses
    bits.Write(0, 8);  // and no book: every post reads as 0
    bits.Write(0, 2);  // multiplier 1
    constexpr int kRangeBits = 8;
    bits.Write(kRangeBits, 4);
    for (int post = 1; post <= floor.partitions * floor.dimensions; ++post)
        bits.Write(static_cast<unsigned long>(post), kRangeBits);
}

inline void WriteResidue(attack::Bits& bits, const ShapeResidue& residue)
{
    bits.Write(static_cast<unsigned long>(residue.type), 16);
    bits.Write(static_cast<unsigned long>(residue.begin), 24);
    bits.Write(static_cast<unsigned long>(residue.end), 24);
    bits.Write(static_cast<unsigned long>(residue.grouping - 1), 24);
    bits.Write(static_cast<unsigned long>(residue.partitions - 1), 6);
    bits.Write(static_cast<unsigned long>(residue.phraseBook), 8);
    for (int i = 0; i < residue.partitions; ++i) {
        bits.Write(1, 3);  // one stage
        bits.Write(0, 1);
    }
    for (int i = 0; i < residue.partitions; ++i)
        bits.Write(static_cast<unsigned long>(residue.stageBook), 8);
}

}  // namespace shape

// The three header packets of the shape: identification, comment, setup.
inline std::vector<std::string> VorbisShapeHeaders(const VorbisShape& shape)
{
    std::vector<std::string> packets;
    attack::Bits bits;

    attack::WriteTag(bits, 1);
    bits.Write(0, 32);
    bits.Write(static_cast<unsigned long>(shape.channels), 8);
    bits.Write(44100, 32);
    bits.Zeros(3 * 32);
    bits.Write(static_cast<unsigned long>(shape.shortBits), 4);
    bits.Write(static_cast<unsigned long>(shape.longBits), 4);
    bits.Write(1, 1);
    packets.push_back(bits.bytes);

    bits = attack::Bits();
    attack::WriteTag(bits, 3);
    bits.Write(0, 32);  // no vendor
    bits.Write(static_cast<unsigned long>(shape.comments), 32);
    bits.Zeros(32 * shape.comments);
    bits.Write(1, 1);
    packets.push_back(bits.bytes);

    bits = attack::Bits();
    attack::WriteTag(bits, 5);
    bits.Write(static_cast<unsigned long>(shape.books.size() - 1), 8);
    for (const ShapeBook& book : shape.books)
        shape::WriteBook(bits, book);
    bits.Write(0, 6);   // one time slot
    bits.Write(0, 16);  // of type 0
    bits.Write(static_cast<unsigned long>(shape.floors.size() - 1), 6);
    for (const ShapeFloor& floor : shape.floors)
        shape::WriteFloor(bits, floor);
    bits.Write(static_cast<unsigned long>(shape.residues.size() - 1), 6);
    for (const ShapeResidue& residue : shape.residues)
        shape::WriteResidue(bits, residue);
    bits.Write(0, 6);   // one mapping
    bits.Write(0, 16);  // of type 0
    bits.Write(0, 1);   // one submap
    bits.Write(0, 1);   // no coupling
    bits.Write(0, 2);
    bits.Write(0, 8);
    bits.Write(static_cast<unsigned long>(shape.floor), 8);
    bits.Write(static_cast<unsigned long>(shape.residue), 8);
    bits.Write(0, 6);   // one mode
    bits.Write(1, 1);   // of long blocks
    bits.Write(0, 16);  // window
    bits.Write(0, 16);  // transform
    bits.Write(0, 8);   // mapping
    bits.Write(1, 1);   // framing
    packets.push_back(bits.bytes);
    return packets;
}

// The stream under the serial number; its audio packets drawn from the seed.
inline std::string WriteVorbisShape(const VorbisShape& shape, int serial = 0x53484150, unsigned seed = 1)
{
    std::string file;
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    long packetNumber = 0;
    for (const std::string& header : VorbisShapeHeaders(shape)) {
        attack::Bits bits;
        bits.bytes = header;
        attack::AppendPages(stream, bits, packetNumber++, file);
        // Every stream of a link begins before any goes on.
        for (int other = 0; packetNumber == 1 && other < shape.otherStreams; ++other) {
            ogg_stream_state beside;
            ogg_stream_init(&beside, serial + 1 + other);
            attack::Bits empty;
            empty.Write(0, 8);
            attack::AppendPages(beside, empty, 0, file);
            ogg_stream_clear(&beside);
        }
    }

    // Audio packets: an audio packet's flag, then random bits.
    std::mt19937 random(seed);
    const long halfBlock = 1L << (shape.longBits - 1);
    for (int i = 0; i < shape.audioPackets; ++i) {
        std::string bytes(shape.audioPacketBytes > 0 ? static_cast<size_t>(shape.audioPacketBytes) : 64 + random() % 192,
                          '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        bytes[0] = static_cast<char>(bytes[0] & ~1);
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(bytes.data());
        packet.bytes = static_cast<long>(bytes.size());
        packet.packetno = 3 + i;
        packet.granulepos = (i + 1) * halfBlock;
        packet.e_o_s = i + 1 == shape.audioPackets;
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) || (packet.e_o_s && ogg_stream_flush(&stream, &page))) {
            file.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
            file.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
        }
    }
    ogg_stream_clear(&stream);
    return file;
}

}  // namespace testsound
