// What libvorbis really takes for a stream, beside what the game reckons it takes before
// it lets libvorbis read the stream (audio/vorbis_stream_cost.h).
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/vorbis_headers.h"
#include "audio/vorbis_stream_cost.h"
#include "heap_peak.h"
#include "sound_fixture.h"
#include "vorbis_shapes.h"

namespace {

using testsound::ShapeBook;
using testsound::ShapeFloor;
using testsound::ShapeResidue;
using testsound::VorbisShape;

class VorbisCostTest : public testsound::SoundTest {
protected:
    static VorbisHeadersCost Reckon(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr) << path;
        if (!file)
            return {};
        const VorbisHeadersCost cost = MeasureVorbisHeaders(file);
        std::fclose(file);
        return cost;
    }

    static std::string Refusal(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        const std::string reason = file ? VorbisHeadersRefusal(file) : "unreadable";
        if (file)
            std::fclose(file);
        return reason;
    }
};

// Opens the file through vorbisfile as the game does, decodes it to its end, rewinds,
// decodes it again and closes it.
void PlayThrough(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    OggVorbis_File stream;
    if (ov_open_callbacks(file, &stream, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) {
        std::fclose(file);
        return;
    }
    char buffer[4096];
    for (int pass = 0; pass < 2; ++pass) {
        int section = 0;
        for (int reads = 0; reads < 100000; ++reads) {
            const long read = ov_read(&stream, buffer, sizeof buffer, 0, 2, 1, &section);
            if (read == 0 || read == OV_EINVAL || read == OV_EBADLINK)
                break;
        }
        ov_pcm_seek(&stream, 0);
    }
    ov_clear(&stream);
}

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
        s.audioPackets = 3;
        s.audioPacketBytes = 1 << 20;
        shapes.push_back({"audio packets of a MB", s});
    }
    return shapes;
}

// Files reckoned at more are refused and not played: they would take gigabytes of the
// test only to show again what smaller ones of their shape show.
constexpr size_t kMostPlayed = 512 << 20;

// What libvorbis, vorbisfile and libogg take to open a file, play it through twice and
// close it never exceeds what the game reckons from the file's headers: for shapes that
// push each part of the setup header, for every seed of the Ogg fuzzer and for the game's
// own sounds. Files the game refuses unread for their header bytes, which it stops
// reading there, or as undecodable, which libvorbis cannot play, are not played.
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
    for (const auto& entry : std::filesystem::directory_iterator(SKYMENDER_SOURCE_DIR "/tests/fuzz_corpus/ogg_sound"))
        files.push_back(entry.path().string());
    for (const auto& entry : std::filesystem::directory_iterator(testsound::SoundsFolder()))
        files.push_back(entry.path().string());

    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const VorbisHeadersCost cost = Reckon(path);
        if (cost.headerBytes > kMaxVorbisHeaderBytes || !cost.decodable || cost.heapBytes > kMostPlayed) {
            EXPECT_NE(Refusal(path), "");
            continue;
        }
        const size_t taken = testheap::PeakGrowth([&] { PlayThrough(path); });
        EXPECT_LE(taken, cost.heapBytes);
        std::printf("%-60s reckoned %11zu, taken %11zu\n", std::filesystem::path(path).filename().c_str(),
                    cost.heapBytes, taken);
    }
}

// Whether libvorbis builds a decoder for the stream's headers, as vorbisfile asks it to
// when the stream first plays.
bool LibvorbisDecodes(const std::vector<std::string>& headers)
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    bool read = true;
    for (size_t i = 0; i < headers.size() && read; ++i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(headers[i].data()));
        packet.bytes = static_cast<long>(headers[i].size());
        packet.b_o_s = i == 0;
        packet.packetno = static_cast<ogg_int64_t>(i);
        read = vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
    }
    EXPECT_TRUE(read) << "libvorbis refused the headers";
    vorbis_dsp_state decoder;
    const bool decodes = read && vorbis_synthesis_init(&decoder, &info) == 0;
    if (decodes)
        vorbis_dsp_clear(&decoder);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return decodes;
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
        EXPECT_EQ(CostOfVorbisStream(headers).decodable, c.decodable);
    }

    // Full trees split at random, given in random order, then some with a code changed.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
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
        EXPECT_EQ(CostOfVorbisStream(headers).decodable, LibvorbisDecodes(headers));
    }
}

// The game's sounds, and the encoder they are made with at other rates and qualities,
// mono or stereo, are reckoned at half the budget at most.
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
        const VorbisHeadersCost cost = Reckon(path);
        EXPECT_LE(cost.heapBytes, kMaxVorbisHeapBytes / 2);
        EXPECT_EQ(Refusal(path), "");
        most = std::max(most, cost.heapBytes);
    }
    std::printf("The most any of them is reckoned at: %zu bytes\n", most);
}

}  // namespace
