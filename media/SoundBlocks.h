#pragma once
// Sound cut into project frames by one rule, so that the mixer, the sound clips, the
// writer's sound source and the tuning dialog stay in step with the pictures over any
// length: the block of frame f holds the samples first(f) .. first(f + 1) - 1, with
// first(k) = k x samples per second x 1000 / rate1000 (rate1000 = frames per 1000 s).
// Every block is whole samples, and N frames hold exactly first(N) samples.
#include <cstdint>

#include "platform/win/WaveFormat.h"

// First sample of frame `frame`; 0 when the rate is not positive.
int64_t SoundBlockFirstSample(int64_t frame, uint32_t samplesPerSec, int32_t rate1000);
// Samples in the block of frame `frame`.
int64_t SoundBlockSamples(int64_t frame, uint32_t samplesPerSec, int32_t rate1000);
// Bytes in the block of frame `frame` in format `wf` (block align x samples).
int64_t SoundBlockBytes(int64_t frame, const WAVEFORMATEX& wf, int32_t rate1000);
// The largest block any frame can have in format `wf`: a buffer of this size fits every block.
int64_t MaxSoundBlockBytes(const WAVEFORMATEX& wf, int32_t rate1000);
