/*
 * Shares a sound track out among frames. Each block runs from its frame's rounded-down first
 * sample to the next frame's, so blocks join without gap or overlap and rounding errors never add
 * up.
 */
#include "media/SoundBlocks.h"

int64_t SoundBlockFirstSample(int64_t frame, uint32_t samplesPerSec, int32_t rate1000)
{
    if (rate1000 <= 0)
        return 0;
    // k x rate x 1000 stays inside 64 bits for any int frame and rates up to 384 kHz.
    return frame * static_cast<int64_t>(samplesPerSec) * 1000 / rate1000;
}

int64_t SoundBlockSamples(int64_t frame, uint32_t samplesPerSec, int32_t rate1000)
{
    // At 44100 Hz and rate1000 24000, frame 0 gets 1837 samples and frame 1 gets 3675 - 1837 =
    // 1838.
    return SoundBlockFirstSample(frame + 1, samplesPerSec, rate1000) -
           SoundBlockFirstSample(frame, samplesPerSec, rate1000);
}

int64_t SoundBlockBytes(int64_t frame, const WAVEFORMATEX& wf, int32_t rate1000)
{
    return static_cast<int64_t>(wf.nBlockAlign) * SoundBlockSamples(frame, wf.nSamplesPerSec, rate1000);
}

int64_t MaxSoundBlockBytes(const WAVEFORMATEX& wf, int32_t rate1000)
{
    if (rate1000 <= 0)
        return 0;
    const int64_t perMille = static_cast<int64_t>(wf.nSamplesPerSec) * 1000;
    // Rounds up to cover the longer blocks.
    return static_cast<int64_t>(wf.nBlockAlign) * ((perMille + rate1000 - 1) / rate1000);
}
