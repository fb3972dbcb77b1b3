/*
 * Runs libvorbis's synthesis and block set-up on a thread of its own, with a stack of kStackBytes,
 * and waits for it. The result tells a thread that could not start apart from a set-up that
 * libvorbis refused.
 */
#include "audio/vorbis_decoder_build.h"

#include <pthread.h>

#include <cstddef>

#include "audio/vorbis_headers.h"

namespace {

constexpr size_t kStackBytes = 12 * static_cast<size_t>(kMaxCodebookValues) + (1 << 20);

struct Build {
    vorbis_dsp_state& dsp;
    vorbis_info& info;
    vorbis_block& block;
    bool built = false;
};

void* RunBuild(void* job)
{
    auto& build = *static_cast<Build*>(job);
    build.built = vorbis_synthesis_init(&build.dsp, &build.info) == 0;
    // If the block fails, the DSP state is cleared too, so a refusal leaves nothing half built.
    if (build.built && vorbis_block_init(&build.dsp, &build.block) != 0) {
        vorbis_dsp_clear(&build.dsp);
        build.built = false;
    }
    return nullptr;
}

}  // namespace

DecoderBuild BuildVorbisDecoder(vorbis_dsp_state& dsp, vorbis_info& info, vorbis_block& block)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return DecoderBuild::kNoThread;
    Build build{dsp, info, block};
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                         pthread_create(&thread, &attributes, RunBuild, &build) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        return DecoderBuild::kNoThread;
    // Joining keeps build alive on this stack until the thread finishes, and makes its result
    // visible here.
    pthread_join(thread, nullptr);
    return build.built ? DecoderBuild::kBuilt : DecoderBuild::kRefused;
}
