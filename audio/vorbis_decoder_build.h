#pragma once
// libvorbis builds a link's decoder whole, each codebook's tables with 12 bytes of stack
// for every entry that has a code: up to kMaxCodebookValues of them (vorbis_headers.h),
// some 3 MiB. The build runs on a thread of its own whose stack holds that beside
// libvorbis's own frames, whatever stack the caller has left.
#include <vorbis/codec.h>

enum class DecoderBuild {
    kBuilt,
    kRefused,   // libvorbis could not build it
    kNoThread,  // no thread could be started for it
};

// Builds the decoder and its block from the headers read into info; dsp and block must
// be zeroed, as libvorbis clears a decoder it fails to build.
DecoderBuild BuildVorbisDecoder(vorbis_dsp_state& dsp, vorbis_info& info, vorbis_block& block);
