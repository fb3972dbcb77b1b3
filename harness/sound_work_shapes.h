#pragma once
// Sound files of each kind of work a fill may meet: sound that costs its decoder most for
// each frame it gives, and files whose work gives no sound at all (packets decoded and
// trimmed away, decoders to build, empty packets, pages to read). The tests and the sound
// benchmark hold what a fill is charged for them against what it really does.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "harness/hostile_sounds.h"

namespace testsound {

// A stereo stream of blocks of 8192 in packets of a few bytes: libvorbis transforms the
// whole of each block, and there is little else to do.
inline std::string LongBlocks(int packets)
{
    VorbisShape shape;
    shape.channels = 2;
    shape.shortBits = 13;
    shape.longBits = 13;
    shape.residues[0].end = 0;
    shape.audioPackets = packets;
    shape.audioPacketBytes = 4;
    return WriteVorbisShape(shape, hostile::kSerial);
}

// Links of headers alone, up to the size, whose one codebook lists 200,000 entries, two
// of them with a code: a bit of the setup header for each entry, which libvorbis reads,
// counts and passes over as it builds each link's decoder.
inline std::string SparseBuildChain(size_t bytes)
{
    return hostile::Chain(bytes, [](int link) {
        VorbisShape shape = hostile::Build(link % 2);
        shape.books[0].lengths.assign(200000, 0);
        shape.books[0].lengths[0] = 1;
        shape.books[0].lengths[1] = 1;
        return WriteVorbisShape(shape, hostile::kSerial + link);
    });
}

// A stream beside another whose full pages, of 65,025 bytes each, fill the file up to the
// size: all there is to do is to read them and check their sums.
inline std::string OtherStreamsFullPages(size_t bytes)
{
    VorbisShape shape = hostile::Unended();
    shape.otherStreams = 1;
    std::string file = WriteVorbisShape(shape, hostile::kSerial);
    const std::string lacing(255, '\xff');
    const std::string body(255 * 255, '\x55');
    for (long number = 1; file.size() + 27 + lacing.size() + body.size() <= bytes; ++number)
        file += hostile::Page(hostile::kSerial + 1, number, 0, -1, lacing, body);
    return file;
}

struct WorkShape {
    const char* name;
    std::function<std::string()> make;
    bool sounds;  // every fill is a whole buffer of sound
    // Its instructions keep pace with its time, as they do for all but the reading of
    // full pages, whose checksum is a chain of table lookups that runs a third of the
    // instructions a nanosecond that decoding does.
    bool paced = true;
};

// The shapes, with the game's music at the path.
inline std::vector<WorkShape> WorkShapes(const std::string& music)
{
    return {
        {"the game's music",
         [music] {
             std::ifstream in(music, std::ios::binary);
             return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         },
         true},
        {"floor 0 of order 255 over blocks of 8192", [] { return Floor0Link(3000); }, true},
        {"blocks of 8192 of a few bytes", [] { return LongBlocks(600); }, true},
        {"links of floor 0 trimmed to nothing", [] { return Floor0Chain(64 << 10); }, false},
        {"links of decoders to build", [] { return BuildChain(64 << 10); }, false},
        {"links of decoders of a sparse codebook", [] { return SparseBuildChain(640 << 10); }, false},
        {"empty packets", [] { return EmptyPackets(4 << 20); }, false},
        {"another stream's empty pages", [] { return OtherStreamsTail(16 << 20); }, false},
        {"another stream's full pages", [] { return OtherStreamsFullPages(24 << 20); }, false, false},
    };
}

}  // namespace testsound
