// What libvorbis and the reader really take for a file, beside what the reader reckons
// before it lets libvorbis read each link (audio/vorbis_reader.h, vorbis_stream_cost.h).
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/vorbis_headers.h"
#include "audio/vorbis_reader.h"
#include "audio/vorbis_stream_cost.h"
#include "harness/hostile_sounds.h"
#include "harness/vorbis_shapes.h"
#include "heap_peak.h"
#include "sound_fixture.h"

namespace {

using testsound::ShapeBook;
using testsound::ShapeFloor;
using testsound::ShapeResidue;
using testsound::VorbisShape;

// A budget none of the files here reaches: what files costlier than the game lets play
// really take.
constexpr size_t kUnbounded = size_t{768} << 20;
// More reads than any file here needs to play through; one that needs more hangs.
constexpr long kMostReads = 1 << 20;

struct Played {
    int opened = 0;  // what Open gave
    bool ended = true;  // each pass reached its end
    size_t reckoned = 0;
};

// Opens the file with the reader under the budget, decodes it to its end, starts over,
// decodes it again and closes it, as a loop plays; with what the reader reckoned it held.
Played PlayTwice(const std::string& path, size_t budget)
{
    Played played;
    VorbisReader reader(budget);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ADD_FAILURE() << "cannot open " << path;
        return played;
    }
    played.opened = reader.Open(file);
    char buffer[8192];
    for (int pass = 0; pass < 2 && played.opened == 0; ++pass) {
        long reads = 0;
        for (; reads < kMostReads; ++reads) {
            const long got = reader.Read(buffer, sizeof buffer);
            if (got == 0 || got == VorbisReader::kRefusedLink)
                break;
            if (got == VorbisReader::kOutOfWork)
                reader.Earn(VorbisReader::kFillBytes);
        }
        played.ended = played.ended && reads < kMostReads;
        reader.Rewind();
    }
    played.reckoned = reader.ReckonedHeapBytes();
    return played;
}

// What playing the file twice really takes, held against the reckoning.
void ExpectWithinReckoning(const std::string& path, size_t budget)
{
    SCOPED_TRACE(path);
    Played played;
    const size_t taken = testheap::PeakGrowth([&] { played = PlayTwice(path, budget); });
    EXPECT_TRUE(played.ended) << "it plays on past " << kMostReads << " reads";
    EXPECT_LE(taken, played.reckoned);
    EXPECT_LE(played.reckoned, budget);
    std::printf("%-50s opened %5d, reckoned %11zu, taken %11zu\n", std::filesystem::path(path).filename().c_str(),
                played.opened, played.reckoned, taken);
}

class VorbisCostTest : public testsound::SoundTest {};

struct NamedShape {
    std::string name;
    VorbisShape shape;
};

// Each part of the setup header pushed towards what the format allows, on its own: the
// codebooks' tables, residues' partition maps, floors' maps and vectors, the channels'
// buffers at the largest blocks, comments, and a chain of streams.
std::vector<NamedShape> CostlyShapes()
{
    std::vector<NamedShape> shapes;
    shapes.push_back({"a plain stream", VorbisShape{}});
    shapes.push_back({"residue partition maps", testsound::ResidueMapAttack()});
    {
        // The same cost in 16 partitions of a 4-dimensional phrase book, and residue 0,
        // which takes a partition word for every channel.
        VorbisShape s;
        s.channels = 2;
        s.books = {ShapeBook(65536, 4, false), ShapeBook(16, 1, true)};
        s.residues.assign(8, ShapeResidue{0, 0, 1024, 1, 16, 0, 1});
        shapes.push_back({"residue 0 of 4 dimensions", s});
    }
    {
        // Many codebooks of many values, every entry used.
        VorbisShape s;
        s.books.assign(32, ShapeBook(8191));
        shapes.push_back({"codebook tables", s});
    }
    {
        // A wide codebook of values for floor 0, whose vector each packet takes.
        VorbisShape s;
        s.channels = 8;
        s.books = {ShapeBook(256, 1024, true), ShapeBook(16, 1, true)};
        s.floors.assign(64, ShapeFloor{0, 255, 0});
        s.residues = {ShapeResidue{2, 0, 4096, 16, 2, 1, 1}};
        s.audioPackets = 200;
        shapes.push_back({"floor 0", s});
    }
    {
        // As many floors 0 of the largest blocks, each its mode's: each makes its map of
        // the spectrum on the first packet of its mode.
        VorbisShape s;
        s.longBits = 13;
        s.books = {ShapeBook(16, 1, false), ShapeBook(16, 1, true)};
        s.floors.assign(64, ShapeFloor{0, 8, 1});
        s.residues = {ShapeResidue{2, 0, 4096, 16, 2, 0, 1}};
        s.modes = 64;
        s.audioPackets = 1000;
        shapes.push_back({"floors 0 of every mode", s});
    }
    {
        VorbisShape s;
        s.floors.assign(64, ShapeFloor{1, 0, 0, 31, 2});
        shapes.push_back({"floor 1 posts", s});
    }
    {
        VorbisShape s;
        s.channels = 255;
        s.shortBits = 13;
        s.longBits = 13;
        shapes.push_back({"255 channels of the largest blocks", s});
    }
    {
        VorbisShape s;
        s.comments = 16000;
        shapes.push_back({"comments", s});
    }
    {
        VorbisShape s;
        s.vendorBytes = 60000;
        shapes.push_back({"a long vendor", s});
        // A comment header as large as a cover picture makes it, read past as a packet.
        s.vendorBytes = 250000;
        shapes.push_back({"a comment header of 250 KB", s});
    }
    {
        // Books whose lengths are listed entry by entry, a byte each for libvorbis.
        VorbisShape s;
        for (int i = 0; i < 4; ++i) {
            ShapeBook book(16384, 1, false);
            book.lengths = testsound::FullTreeLengths(book.entries);
            s.books.push_back(book);
        }
        shapes.push_back({"listed code lengths", s});
    }
    {
        VorbisShape s;
        s.audioPackets = 3;
        s.audioPacketBytes = 1 << 20;
        shapes.push_back({"audio packets of a MB", s});
    }
    {
        // A setup header libvorbis refuses at its residue, whose phrase book has no
        // dimensions, after it has read a codebook of 256,000 values, a long each.
        VorbisShape s;
        s.books = {ShapeBook(16, 0, false), ShapeBook(32000, 8, true)};
        s.books[1].mapType = 2;
        s.residues = {ShapeResidue{2, 0, 4096, 16, 2, 0, 1}};
        shapes.push_back({"a setup refused after its codebooks", s});
    }
    return shapes;
}

// What libvorbis and the reader take to open a file, play it through twice and close it
// never exceeds what the reader reckons from each link's headers and packets as it reads
// them: for shapes that push each part of the setup header, read with a budget that lets
// each play, for a chain of them, for every seed of the Ogg fuzzer and for the game's own
// sounds. Under the game's budget the reckoning never exceeds it.
TEST_F(VorbisCostTest, WhatLibvorbisTakesNeverExceedsTheReckonedCost)
{
    std::vector<std::string> files;
    std::string chain;
    int serial = 1;
    for (const NamedShape& named : CostlyShapes()) {
        const std::string bytes = testsound::WriteVorbisShape(named.shape, serial++);
        files.push_back(WriteFile(named.name + ".ogg", bytes));
        // Links of every kind of floor, codebook and residue, and of large packets.
        if (named.name == "floor 0" || named.name == "floor 1 posts" || named.name == "codebook tables" ||
            named.name == "audio packets of a MB")
            chain += bytes;
    }
    files.push_back(WriteFile("a chain.ogg", chain));
    // The hostile files, whose pages are as large as pages are.
    files.push_back(WriteFile("unending packet.ogg", testsound::UnendingPacket(4 << 20)));
    files.push_back(WriteFile("empty packets.ogg", testsound::EmptyPackets(1 << 20)));
    files.push_back(WriteFile("other streams.ogg", testsound::OtherStreamsTail(1 << 20)));
    files.push_back(WriteFile("hidden link.ogg", testsound::HiddenLink()));
    files.push_back(WriteFile("large codebook.ogg", testsound::LargeCodebook(227000)));
    for (const auto& entry : std::filesystem::directory_iterator(SKYMENDER_SOURCE_DIR "/tests/fuzz_corpus/ogg_sound"))
        files.push_back(entry.path().string());
    for (const auto& entry : std::filesystem::directory_iterator(testsound::SoundsFolder()))
        files.push_back(entry.path().string());

    for (const std::string& path : files) {
        ExpectWithinReckoning(path, kUnbounded);
        ExpectWithinReckoning(path, kMaxVorbisHeapBytes);
    }
}

// Shapes drawn at random, a few of them chained, under the game's budget: what they
// take never exceeds the reckoning, and each plays to its end and again from its start.
TEST_F(VorbisCostTest, RandomShapesTakeNoMoreThanReckonedAndPlayThroughTwice)
{
    std::mt19937 random(36);
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        const int links = random() % 6 == 0 ? 3 : 1;
        for (int link = 0; link < links; ++link)
            bytes += testsound::WriteVorbisShape(testsound::RandomShape(random), 100 * round + link, random());
        ExpectWithinReckoning(WriteFile("random" + std::to_string(round) + ".ogg", bytes), kMaxVorbisHeapBytes);
    }
}

// Whether libvorbis reads the stream's three headers; with `decode`, whether it then
// builds a decoder from them too, as the reader has it do before the stream first plays,
// and clears it all.
bool LibvorbisTakes(const std::vector<std::string>& headers, bool decode)
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    bool read = headers.size() == 3;
    for (size_t i = 0; i < headers.size() && read; ++i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(headers[i].data()));
        packet.bytes = static_cast<long>(headers[i].size());
        packet.b_o_s = i == 0;
        packet.packetno = static_cast<ogg_int64_t>(i);
        read = vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
    }
    bool taken = read;
    if (read && decode) {
        vorbis_dsp_state decoder{};
        vorbis_block block{};
        taken = vorbis_synthesis_init(&decoder, &info) == 0;
        if (taken) {
            vorbis_block_init(&decoder, &block);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&decoder);
        }
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return taken;
}

bool LibvorbisDecodes(const std::vector<std::string>& headers)
{
    EXPECT_TRUE(LibvorbisTakes(headers, false)) << "libvorbis refused the headers";
    return LibvorbisTakes(headers, true);
}

// A stream with the codebook besides those its floor and residue use.
std::vector<std::string> HeadersWithBook(const ShapeBook& book)
{
    VorbisShape shape;
    shape.books.push_back(book);
    return testsound::VorbisShapeHeaders(shape);
}

// A codebook whose entries take codes of these lengths (0: unused), given one by one.
ShapeBook BookOfLengths(const std::vector<int>& lengths)
{
    ShapeBook book(static_cast<long>(lengths.size()));
    book.lengths = lengths;
    return book;
}

// A codebook whose entries take codes in order: runs[0] of 1 bit, runs[1] of 2 bits...
ShapeBook BookOfRuns(const std::vector<long>& runs)
{
    long entries = 0;
    for (const long run : runs)
        entries += run;
    ShapeBook book(entries);
    book.runs = runs;
    return book;
}

// libvorbis reads a codebook whose codes overfill or underfill its tree, but cannot
// build a decoder for it, and a later try at decoding divides by zero: the game must
// know such a stream before libvorbis does. Its verdict agrees with libvorbis's on trees
// that are full, over-full and under-full, given in order or not, with unused entries,
// codes of 32 bits and the one entry of one bit libvorbis lets pass, and on random ones.
TEST(VorbisCodeTreeTest, TheGameKnowsWhichCodebooksLibvorbisCanDecode)
{
    std::vector<int> longest = {32, 32};
    for (int length = 31; length >= 1; --length)
        longest.push_back(length);
    std::vector<long> longestRuns(32, 1);
    longestRuns.back() = 2;
    const struct {
        const char* what;
        ShapeBook book;
        bool decodable;
    } cases[] = {
        {"two codes of one bit", BookOfLengths({1, 1}), true},
        {"lengths in order", BookOfLengths({1, 2, 2}), true},
        {"lengths out of order", BookOfLengths({2, 1, 3, 3}), true},
        {"unused entries", BookOfLengths({0, 1, 0, 2, 2, 0}), true},
        {"codes down to 32 bits", BookOfLengths(longest), true},
        {"one entry of one bit", BookOfLengths({1}), true},
        {"one used entry of one bit", BookOfLengths({0, 0, 1}), true},
        {"one entry of two bits", BookOfLengths({2}), false},
        {"over-full", BookOfLengths({1, 1, 1}), false},
        {"over-full out of order", BookOfLengths({2, 1, 2, 2}), false},
        {"under-full", BookOfLengths({1, 2}), false},
        {"under-full by one 32-bit code", BookOfLengths(std::vector<int>(longest.begin() + 1, longest.end())), false},
        {"ordered, full", BookOfRuns({1, 1, 2}), true},
        {"ordered, down to 32 bits", BookOfRuns(longestRuns), true},
        {"ordered, one entry of one bit", BookOfRuns({1}), true},
        {"ordered, one entry of two bits", BookOfRuns({0, 1}), false},
        {"ordered, over-full", BookOfRuns({1, 3}), false},
        {"ordered, under-full", BookOfRuns({1, 1, 1}), false},
        {"ordered, a large full tree", ShapeBook(85184), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> headers = HeadersWithBook(c.book);
        EXPECT_EQ(LibvorbisDecodes(headers), c.decodable);
        EXPECT_EQ(CostOfVorbisStream(headers).flaw.empty(), c.decodable);
    }

    // Full trees split at random, given in random order, then some with a code changed.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<int> lengths = {1, 1};
        const auto splits = random() % 20;
        for (unsigned split = 0; split < splits; ++split) {
            const size_t leaf = random() % lengths.size();
            if (lengths[leaf] < 12) {
                ++lengths[leaf];
                lengths.push_back(lengths[leaf]);
            }
        }
        std::shuffle(lengths.begin(), lengths.end(), random);
        if (random() % 2 == 0)
            lengths[random() % lengths.size()] = static_cast<int>(random() % 13);
        SCOPED_TRACE(::testing::PrintToString(lengths));
        const std::vector<std::string> headers = HeadersWithBook(BookOfLengths(lengths));
        EXPECT_EQ(CostOfVorbisStream(headers).flaw.empty(), LibvorbisDecodes(headers));
    }
}

// What libvorbis holds once it has read a stream's headers and built its decoder, before
// any packet, never exceeds that part of the reckoning: for the costly shapes, one whose
// decoder is mostly the sample buffers of many channels of the largest blocks, and
// random ones.
TEST(VorbisReckoningTest, WhatABuiltDecoderHoldsNeverExceedsItsPartOfTheReckoning)
{
    std::vector<VorbisShape> shapes;
    for (const NamedShape& named : CostlyShapes())
        shapes.push_back(named.shape);
    VorbisShape channels;
    channels.channels = 255;
    channels.shortBits = 13;
    channels.longBits = 13;
    shapes.push_back(channels);
    std::mt19937 random(12);
    for (int round = 0; round < 100; ++round)
        shapes.push_back(testsound::RandomShape(random));
    for (const VorbisShape& shape : shapes) {
        const std::vector<std::string> headers = testsound::VorbisShapeHeaders(shape);
        const VorbisStreamCost cost = CostOfVorbisStream(headers);
        if (!cost.flaw.empty())
            continue;  // libvorbis would hang or fail to build it
        const size_t taken = testheap::PeakGrowth([&] { LibvorbisTakes(headers, true); });
        EXPECT_LE(taken, cost.builtBytes) << shape.channels << " channels, " << shape.books.size() << " books";
    }
}

// The reckoning reads each header as far as libvorbis does and no further, so that it
// counts all that libvorbis builds and nothing it refuses: on shapes at the edges of
// what libvorbis reads (a residue's partitions against its phrase book, floor 1's posts,
// a mapping's couplings) and on random ones.
TEST(VorbisReckoningTest, ReadsTheHeadersAsFarAsLibvorbisDoes)
{
    std::vector<VorbisShape> shapes;
    for (const int partitions : {3, 4, 5}) {
        // A phrase book of 4^3 entries.
        VorbisShape s;
        s.books = {ShapeBook(64, 3, false), ShapeBook(16, 1, true)};
        s.residues = {ShapeResidue{2, 0, 1024, 16, partitions, 0, 1}};
        shapes.push_back(s);
    }
    for (const int posts : {60, 61, 62}) {
        VorbisShape s;
        s.floors = {ShapeFloor{1, 0, 0, 1, 1}};
        s.floors[0].partitions = posts;
        shapes.push_back(s);
    }
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round)
        shapes.push_back(testsound::RandomShape(random));
    for (const VorbisShape& shape : shapes) {
        const std::vector<std::string> headers = testsound::VorbisShapeHeaders(shape);
        EXPECT_EQ(CostOfVorbisStream(headers).whole, LibvorbisTakes(headers, false));
    }
}

// The game's sounds, and the encoder they are made with at other rates and qualities,
// mono or stereo, are reckoned at half the budget at most, and play.
TEST_F(VorbisCostTest, TheGamesOwnSoundsFitTheBudgetWithRoom)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(testsound::SoundsFolder()))
        files.push_back(entry.path().string());
    ASSERT_FALSE(files.empty());
    for (const int rate : {8000, 22050, 44100, 48000}) {
        for (const float quality : {-0.1f, 0.4f, 1.0f}) {
            for (const size_t channels : {1, 2}) {
                const std::string name = std::to_string(rate) + "_" + std::to_string(quality) + "_" +
                                         std::to_string(channels) + ".ogg";
                const std::vector<std::vector<float>> samples(channels, testsound::Tone(rate / 4, 440.0f));
                files.push_back(folder / name);
                std::string error;
                ASSERT_TRUE(WriteOgg(files.back(), rate, samples, quality, &error)) << error;
            }
        }
    }
    size_t most = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const Played played = PlayTwice(path, kMaxVorbisHeapBytes);
        EXPECT_EQ(played.opened, 0);
        EXPECT_LE(played.reckoned, kMaxVorbisHeapBytes / 2);
        most = std::max(most, played.reckoned);
    }
    std::printf("The most any of them is reckoned at: %zu bytes\n", most);
}

}  // namespace
