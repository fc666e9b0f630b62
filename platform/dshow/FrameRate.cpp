/*
 * Turns a frame's duration into a rate fraction and recognises the PAL and NTSC durations.
 */
#include "platform/dshow/FrameRate.h"

#include <cmath>
#include <initializer_list>

extern "C" {
#include <libavutil/rational.h>
}

FrameRate FrameRateOfDuration(int64_t frameDuration)
{
    if (frameDuration <= 0) return {0, 1};
    const double rate = 10000000.0 / double(frameDuration);
    // Durations are whole units, so a rate is matched within a tolerance: 333667 gives about
    // 29.97000, near enough to 30000/1001 (29.97003) to return that fraction.
    for (const AVRational ntsc : {AVRational{30000, 1001}, AVRational{24000, 1001}, AVRational{60000, 1001}})
        if (std::fabs(rate - av_q2d(ntsc)) < 1e-4) return {ntsc.num, ntsc.den};
    const AVRational q = av_d2q(rate, 65535);
    return {q.num, q.den};
}

bool IsPalDuration(int64_t frameDuration) { return frameDuration == 400000; }

bool IsNtscDuration(int64_t frameDuration) { return frameDuration >= 333666 && frameDuration <= 333667; }
