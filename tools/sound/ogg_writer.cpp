/*
 * Encodes planar float tracks to Ogg Vorbis. WriteOgg sets up an Encoder and writes its three
 * header packets. It then feeds the samples in blocks of kBlockFrames and ends with an empty block
 * that closes the stream. Each Samples call drains every block and packet the encoder has ready
 * into the Ogg stream and writes out whole pages, and the final call flushes what is left.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Frames handed to the encoder per call.
constexpr size_t kBlockFrames = 4096;

// With flush false only pages the stream considers full leave; with flush true whatever remains is
// forced out, even a short page. Returns false as soon as a header or body write comes up short.
bool WritePages(ogg_stream_state& stream, FILE* file, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        const size_t header = static_cast<size_t>(page.header_len), body = static_cast<size_t>(page.body_len);
        if (std::fwrite(page.header, 1, header, file) != header || std::fwrite(page.body, 1, body, file) != body)
            return false;
    }
    return true;
}

// Encoder state from set-up to clean-up.
class Encoder {
public:
    Encoder(int channels, int rate, float quality)
    {
        vorbis_info_init(&info);
        // If the encoder refuses the settings, dsp and block are never set up, so valid also
        // decides whether the destructor clears them; info and comment are set up and cleared
        // either way.
        valid = vorbis_encode_init_vbr(&info, channels, rate, quality) == 0;
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "Pip the Sky Mender make_sounds");
        if (valid) {
            vorbis_analysis_init(&dsp, &info);
            vorbis_block_init(&dsp, &block);
        }
        // A fixed serial number: every build writes the same bytes.
        ogg_stream_init(&stream, 0x50495021);
    }
    ~Encoder()
    {
        ogg_stream_clear(&stream);
        if (valid) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Headers(FILE* file)
    {
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        // The headers are flushed onto pages of their own, so the first audio packet starts a
        // fresh page as Vorbis streams require.
        return WritePages(stream, file, true);
    }

    // Encodes frames [first, first + count) of every channel; a count of 0 ends the stream.
    bool Samples(const std::vector<std::vector<float>>& channels, size_t first, size_t count, FILE* file)
    {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t c = 0; c < channels.size(); ++c)
                std::memcpy(buffer[c], channels[c].data() + first, count * sizeof(float));
        }
        // Reporting 0 frames written marks the end of input, after which blockout hands out the
        // encoder's remaining blocks.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        bool ok = true;
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = ok && WritePages(stream, file, false);
            }
        }
        return ok && (count > 0 || WritePages(stream, file, true));
    }

    bool valid;

private:
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
};

}  // namespace

bool WriteOgg(const std::string& path, int rate, const std::vector<std::vector<float>>& channels, float quality,
              std::string* error)
{
    Encoder encoder(static_cast<int>(channels.size()), rate, quality);
    if (!encoder.valid) {
        *error = "the encoder refuses " + std::to_string(channels.size()) + " channels at " + std::to_string(rate) +
                 " Hz";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    // Every channel is read for as many frames as the first holds, so all must share one length
    // and there must be at least one; 10000 frames go in as 4096, 4096 and 1808, then the empty
    // call.
    const size_t frames = channels.front().size();
    bool ok = encoder.Headers(file);
    for (size_t done = 0; ok && done < frames; done += kBlockFrames)
        ok = encoder.Samples(channels, done, std::min(kBlockFrames, frames - done), file);
    ok = ok && encoder.Samples(channels, frames, 0, file);
    // fclose runs even after a failed write, and a failed close also fails the whole call.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
        *error = "write failed";
    return ok;
}
