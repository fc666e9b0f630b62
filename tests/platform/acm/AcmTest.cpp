/*
 * Runs PCM conversions through the ACM stream calls and compares the output byte for byte. The
 * Stream helper owns one handle: it opens it, puts each block through prepare, convert and
 * unprepare, and closes it at the end. The handle carries state from block to block, where the
 * START flag begins afresh and the END flag lets out what is held back. Several tests therefore
 * convert a signal once in one piece and use that as the reference for the same signal cut up or
 * given too little room.
 */
#include "platform/acm/Acm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits) { return PcmFormat(rate, channels, bits); }

// A busy signal with no long runs, so that any slip or seam changes bytes.
std::vector<BYTE> Signal(const WAVEFORMATEX& wf, size_t samples)
{
    std::vector<BYTE> data(samples * wf.nBlockAlign);
    uint32_t x = 12345;
    for (BYTE& b : data) {
        // A linear congruential step with a fixed seed, so every run gets the same signal. The
        // byte is taken from bits 16 to 23, because the lowest bits of such a generator repeat
        // after a few steps.
        x = x * 1103515245u + 12345u;
        b = BYTE(x >> 16);
    }
    return data;
}

class Stream {
public:
    Stream(const WAVEFORMATEX& src, const WAVEFORMATEX& dst)
    {
        EXPECT_EQ(acmStreamOpen(&m_has, nullptr, &src, &dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME),
                  MMSYSERR_NOERROR);
    }
    ~Stream() { EXPECT_EQ(acmStreamClose(m_has, 0), MMSYSERR_NOERROR); }

    DWORD Size(DWORD srcBytes) const
    {
        DWORD out = 0;
        EXPECT_EQ(acmStreamSize(m_has, srcBytes, &out, ACM_STREAMSIZEF_SOURCE), MMSYSERR_NOERROR);
        return out;
    }

    // Converts one block the way the sound clip does: prepare, convert, unprepare.
    std::vector<BYTE> Convert(const BYTE* src, DWORD srcBytes, DWORD dstRoom, DWORD flags)
    {
        std::vector<BYTE> in(src, src + srcBytes);
        // The spare byte gives the buffer a valid address even when dstRoom is 0; the converter is
        // told only of dstRoom.
        std::vector<BYTE> out(dstRoom + 1);
        ACMSTREAMHEADER h;
        h.pbSrc = in.data();
        h.cbSrcLength = srcBytes;
        h.pbDst = out.data();
        h.cbDstLength = dstRoom;
        // Converting needs a prepared header, and the lengths must not change afterwards; the last
        // test shows both refusals.
        EXPECT_EQ(acmStreamPrepareHeader(m_has, &h, 0), MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamConvert(m_has, &h, flags), MMSYSERR_NOERROR);
        EXPECT_EQ(acmStreamUnprepareHeader(m_has, &h, 0), MMSYSERR_NOERROR);
        // The source is always taken in full, even when the output has no room; the rest waits in
        // the stream for a later call.
        EXPECT_EQ(h.cbSrcLengthUsed, srcBytes);
        EXPECT_TRUE(h.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE);
        out.resize(h.cbDstLengthUsed);
        return out;
    }

    // Gives a whole signal as a single block, with exactly the room that Size reports, so that
    // figure has to be enough.
    std::vector<BYTE> Whole(const std::vector<BYTE>& src)
    {
        const DWORD n = DWORD(src.size());
        return Convert(src.data(), n, Size(n), ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END);
    }

    HACMSTREAM m_has = nullptr;
};

constexpr DWORD kStartEnd = ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END;
}  // namespace

TEST(Acm, SameRateConversionsGiveExactSamples)
{
    // 8-bit samples are centred on 128 and 16-bit ones on 0, so a sample b becomes (b - 128) *
    // 256: 255 gives 127 * 256 = 0x7F00, and 1 gives -127 * 256, stored as 00 81.
    const std::vector<BYTE> mono8 = {0, 128, 255, 1};
    const std::vector<BYTE> mono16 = {0x00, 0x80, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x81};
    // Going from mono to stereo repeats each sample, and from stereo to mono averages the pair:
    // 0x10 and 0x30 give 0x20.
    struct Case {
        WAVEFORMATEX src, dst;
        std::vector<BYTE> in, out;
    } cases[] = {
        {Pcm(22050, 1, 8), Pcm(22050, 1, 16), mono8, mono16},
        {Pcm(22050, 1, 16), Pcm(22050, 1, 8), mono16, mono8},
        {Pcm(8000, 1, 8), Pcm(8000, 2, 8), {7, 200}, {7, 7, 200, 200}},
        {Pcm(8000, 2, 8), Pcm(8000, 2, 8), {7, 8, 9, 10}, {7, 8, 9, 10}},
        {Pcm(44100, 2, 16), Pcm(44100, 1, 16), {0x10, 0x00, 0x30, 0x00}, {0x20, 0x00}},
    };
    for (const Case& c : cases) {
        Stream s(c.src, c.dst);
        EXPECT_EQ(s.Size(DWORD(c.in.size())), c.out.size());
        EXPECT_EQ(s.Whole(c.in), c.out) << WORD(c.src.wBitsPerSample) << "->" << WORD(c.dst.wBitsPerSample);
    }
}

TEST(Acm, BlocksOfOneStreamJoinWithoutASeam)
{
    struct Case {
        WAVEFORMATEX src, dst;
    } cases[] = {
        {Pcm(44100, 2, 16), Pcm(48000, 2, 16)},
        {Pcm(48000, 1, 16), Pcm(22050, 2, 8)},
        {Pcm(8000, 1, 8), Pcm(44100, 1, 16)},
    };
    // Blocks of the sizes a 29.97 fps project cuts, and a tiny one.
    const size_t blocks[] = {1471, 1471, 1472, 1, 1471, 900};
    for (const Case& c : cases) {
        // The blocks add up to 6786 samples.
        size_t total = 0;
        for (size_t b : blocks) total += b;
        const std::vector<BYTE> src = Signal(c.src, total);
        std::vector<BYTE> whole;
        {
            Stream s(c.src, c.dst);
            whole = s.Whole(src);
            EXPECT_EQ(whole.size(), s.Size(DWORD(src.size())));
            // Rounds to the nearest sample by adding half the source rate. From 44100 to 48000,
            // 6786 samples are worth 7386.12 and so give 7386, or 29544 bytes of 16-bit stereo.
            const int64_t expected = (int64_t(total) * c.dst.nSamplesPerSec + c.src.nSamplesPerSec / 2) /
                                     c.src.nSamplesPerSec;
            EXPECT_EQ(int64_t(whole.size()), expected * c.dst.nBlockAlign);
        }
        Stream s(c.src, c.dst);
        std::vector<BYTE> joined;
        size_t at = 0;
        for (size_t i = 0; i < std::size(blocks); ++i) {
            const DWORD n = DWORD(blocks[i] * c.src.nBlockAlign);
            // Only the first block starts the stream and only the last ends it. A START in between
            // would drop the state that joins the blocks, and an early END would flush it.
            DWORD flags = i == 0 ? ACM_STREAMCONVERTF_START : 0;
            if (i + 1 == std::size(blocks)) flags |= ACM_STREAMCONVERTF_END;
            // Room for the block's share and what an earlier block held back.
            const std::vector<BYTE> out = s.Convert(src.data() + at, n, s.Size(n) + 256 * c.dst.nBlockAlign, flags);
            joined.insert(joined.end(), out.begin(), out.end());
            at += n;
        }
        EXPECT_EQ(joined, whole) << DWORD(c.src.nSamplesPerSec) << "->" << DWORD(c.dst.nSamplesPerSec);
    }
}

TEST(Acm, OutputWithoutRoomComesInTheNextCall)
{
    const WAVEFORMATEX src = Pcm(44100, 2, 16), dst = Pcm(32000, 2, 16);
    const std::vector<BYTE> data = Signal(src, 3000);
    std::vector<BYTE> whole;
    {
        Stream s(src, dst);
        whole = s.Whole(data);
    }
    Stream s(src, dst);
    // A sample frame is 4 bytes, so room for 103 holds 25 of them.
    std::vector<BYTE> joined = s.Convert(data.data(), DWORD(data.size()), 103, kStartEnd);
    EXPECT_EQ(joined.size(), 100u);  // whole samples only
    // Empty blocks without flags draw out the rest; START here would discard it. The whole output
    // is 2177 samples or 8708 bytes, so 22 rounds of 400 are enough after the first 100 bytes, and
    // the limit of 100 stops a stream that gives nothing from looping forever.
    for (int i = 0; i < 100 && joined.size() < whole.size(); ++i) {
        const std::vector<BYTE> more = s.Convert(data.data(), 0, 400, 0);
        joined.insert(joined.end(), more.begin(), more.end());
    }
    EXPECT_EQ(joined, whole);
    // A new start drops what the old stream still held.
    const std::vector<BYTE> restarted = s.Convert(data.data(), 4, 400, ACM_STREAMCONVERTF_START);
    // The 4 source bytes are a single sample, so more than one output sample would have to come
    // from the old signal.
    EXPECT_LT(restarted.size(), 8u);
}

TEST(Acm, ShortStreamsStillGiveTheirLength)
{
    Stream s(Pcm(44100, 1, 16), Pcm(48000, 1, 16));
    const BYTE one[2] = {0x00, 0x40};
    // One sample at these rates is worth 1.09 and rounds to 1, so two bytes come out; no input
    // gives no output.
    EXPECT_EQ(s.Convert(one, 2, 64, kStartEnd).size(), 2u);
    EXPECT_EQ(s.Convert(one, 0, 64, kStartEnd).size(), 0u);
    Stream down(Pcm(48000, 1, 8), Pcm(8000, 1, 8));
    const std::vector<BYTE> data(100, 128);
    // 100 / 6 is 16.67, which rounds to 17. Steady silence must stay at 128 up to both ends, so
    // what the converter assumes outside the data may not leak in.
    EXPECT_EQ(down.Convert(data.data(), 100, 64, kStartEnd), std::vector<BYTE>(17, 128));
}

TEST(Acm, RefusesWhatItCannotConvert)
{
    const WAVEFORMATEX good = Pcm(44100, 2, 16);
    WAVEFORMATEX adpcm = good;
    adpcm.wFormatTag = 2;
    const WAVEFORMATEX bad[] = {adpcm, Pcm(44100, 2, 24), Pcm(44100, 3, 16), Pcm(0, 1, 8), Pcm(400000, 1, 8)};
    // Each bad format is tried as source and as target, and a refused open must leave the handle
    // null.
    for (const WAVEFORMATEX& wf : bad) {
        HACMSTREAM has = nullptr;
        EXPECT_EQ(acmStreamOpen(&has, nullptr, &wf, &good, nullptr, 0, 0, 0), ACMERR_NOTPOSSIBLE);
        EXPECT_EQ(acmStreamOpen(&has, nullptr, &good, &wf, nullptr, 0, 0, 0), ACMERR_NOTPOSSIBLE);
        EXPECT_EQ(has, nullptr);
    }
    // A query only asks whether the conversion is possible, so it needs no place for a handle.
    EXPECT_EQ(acmStreamOpen(nullptr, nullptr, &good, &good, nullptr, 0, 0, ACM_STREAMOPENF_QUERY), MMSYSERR_NOERROR);

    Stream s(good, good);
    BYTE buf[8] = {};
    ACMSTREAMHEADER h;
    h.pbSrc = buf;
    h.cbSrcLength = 4;
    h.pbDst = buf + 4;
    h.cbDstLength = 4;
    EXPECT_EQ(acmStreamConvert(s.m_has, &h, 0), ACMERR_UNPREPARED);
    EXPECT_EQ(acmStreamPrepareHeader(s.m_has, &h, 0), MMSYSERR_NOERROR);
    // Only 4 bytes are left behind pbDst, and 4 were prepared. The changed length has to be
    // refused before anything is written there.
    h.cbDstLength = 8;
    EXPECT_EQ(acmStreamConvert(s.m_has, &h, 0), MMSYSERR_INVALPARAM);
    // The header can still be unprepared with its altered length, but only once.
    EXPECT_EQ(acmStreamUnprepareHeader(s.m_has, &h, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(acmStreamUnprepareHeader(s.m_has, &h, 0), ACMERR_UNPREPARED);
    DWORD out = 0;
    EXPECT_EQ(acmStreamSize(nullptr, 4, &out, ACM_STREAMSIZEF_SOURCE), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(acmStreamSize(s.m_has, 4, &out, 7), MMSYSERR_INVALFLAG);
    // Asks the other way round, from destination to source bytes; with equal formats the figure is
    // unchanged.
    EXPECT_EQ(acmStreamSize(s.m_has, 4000, &out, ACM_STREAMSIZEF_DESTINATION), MMSYSERR_NOERROR);
    EXPECT_EQ(out, 4000u);
}
