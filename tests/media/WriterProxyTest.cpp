// The writer's two sources against a recording renderer: sample lengths and time
// stamps of the worked cases, the refused frame sizes, and the end hand-over.
#include <gtest/gtest.h>

#include <vector>

#include "media/AudioWriterProxy.h"
#include "media/SoundBlocks.h"
#include "media/VideoWriterProxy.h"
#include "platform/dshow/BaseRenderer.h"
#include "platform/dshow/FilterGraph.h"

namespace {
struct Sample {
    LONG length;
    REFERENCE_TIME start, stop;
    bool operator==(const Sample&) const = default;
};

class CRecorder : public CBaseRenderer {
public:
    CRecorder() : CBaseRenderer(GUID_NULL, "Recorder", nullptr) {}
    // Any media type is accepted, so a connection refused in these tests is not the recorder's
    // doing.
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT DoRenderSample(CMediaSample* s) override
    {
        Sample r{s->GetActualDataLength(), 0, 0};
        s->GetTime(&r.start, &r.stop);
        samples.push_back(r);
        // Sample bytes are joined into one run, so a test can compare the whole stream regardless
        // of where it was cut.
        bytes.insert(bytes.end(), s->Pointer(), s->Pointer() + r.length);
        return S_OK;
    }
    std::vector<Sample> samples;
    std::vector<BYTE> bytes;
};

// A source and a recorder in one graph.
struct Rig {
    explicit Rig(CBaseFilter* source) : graph(new CFilterGraph), recorder(new CRecorder)
    {
        // Attach takes over the reference that CreateInstance hands out, without adding another.
        src.Attach(source);
        graph->AddFilter(src, src->Name());
        graph->AddFilter(recorder, "Recorder");
    }
    HRESULT Connect() { return graph->Connect(src->GetPin(0), recorder->GetPin(0)); }
    // Skips other events until EC_COMPLETE arrives. The 10-second limit applies to each wait, not
    // to the whole loop, and running out of it gives false.
    bool Completed()
    {
        LONG code;
        LONG_PTR p1, p2;
        while (graph->GetEvent(&code, &p1, &p2, 10000) == S_OK)
            if (code == EC_COMPLETE) return true;
        return false;
    }
    CComPtr<CFilterGraph> graph;
    CComPtr<CBaseFilter> src;
    CComPtr<CRecorder> recorder;
};

WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits) { return PcmFormat(rate, channels, bits); }
}  // namespace

TEST(WriterProxy, FramesAreStampedAtTheTruncatedFrameDuration)
{
    // Times count units of 100 ns, so 10000000 / 25 is exactly 400000, while 10000000 / 15 is cut
    // to 666666.
    for (const auto& [rate, duration] : {std::pair{25.0f, 400000}, std::pair{15.0f, 666666}}) {
        Rig rig(CVideoWriterProxy::CreateInstance());
        auto proxy = CComPtr<IVideoWriterProxy>::Query(rig.src.get(), IID_IVideoWriterProxy);
        // A row of 21 pixels at 16 bits takes 42 bytes and is padded to 44, hence 44 * 20 = 880
        // bytes a frame. The format is set before Connect, where the pins agree on it.
        proxy->SetFrameSize(21, 20);
        proxy->SetFrameRate(rate);
        proxy->SetBitDepth(16);
        ASSERT_EQ(rig.Connect(), S_OK);
        ASSERT_EQ(rig.graph->Run(), S_OK);
        std::vector<BYTE> frame(44 * 20);
        for (int f = 0; f < 3; ++f) {
            // Marks the frame, so that bytes[880] below, the first byte of the second sample, must
            // be 1.
            frame[0] = BYTE(f);
            EXPECT_EQ(proxy->DeliverFrame(frame.data()), S_OK);
        }
        proxy->DeliverFrame(nullptr);
        EXPECT_TRUE(rig.Completed());
        rig.graph->Stop();
        // Stamps are multiples of the truncated duration: at 15 fps the third frame stops at
        // 1999998, not at 2000000.
        const std::vector<Sample> expected = {{880, 0, duration}, {880, duration, 2 * duration},
                                              {880, 2 * duration, 3 * duration}};
        EXPECT_EQ(rig.recorder->samples, expected) << rate;
        EXPECT_EQ(rig.recorder->bytes[880], 1);
        // Without a stream a hand-over returns at once.
        EXPECT_EQ(proxy->DeliverFrame(frame.data()), E_FAIL);
    }
}

TEST(WriterProxy, FramesBelowTwentyPixelsAreRefused)
{
    // One side is too small at a time, so each dimension has to be checked by itself; the first
    // test shows that a height of 20 is accepted.
    for (const auto& [w, h] : {std::pair{19, 40}, std::pair{40, 19}}) {
        Rig rig(CVideoWriterProxy::CreateInstance());
        CComPtr<IVideoWriterProxy>::Query(rig.src.get(), IID_IVideoWriterProxy)->SetFrameSize(w, h);
        EXPECT_LT(rig.Connect(), 0) << w << "x" << h;
    }
}

TEST(WriterProxy, SoundSamplesCarryPartFramesOver)
{
    // In the second case a sample frame is 4 bytes. The first block of 5885 sends 5884 and keeps 1
    // byte; the next two again send 5884 and leave 2, then 3; the fourth has 5885 + 3 = 5888 and
    // sends it all.
    struct Case {
        WAVEFORMATEX wf;
        float rate;
        std::vector<DWORD> blocks;
        std::vector<LONG> lengths;
    } cases[] = {
        // The program's blocks at 29.97 fps: whole samples, nothing carried.
        {Pcm(44100, 2, 16), 29.97f, {5884, 5884, 5888, 5884}, {5884, 5884, 5888, 5884}},
        // Blocks of bytes per second / rate: a byte a block carried until a whole sample.
        {Pcm(44100, 2, 16), 29.97f, {5885, 5885, 5885, 5885}, {5884, 5884, 5884, 5888}},
        {Pcm(22050, 2, 16), 15.0f, {5880, 5880}, {5880, 5880}},
    };
    for (const Case& c : cases) {
        Rig rig(CAudioWriterProxy::CreateInstance());
        auto proxy = CComPtr<IAudioWriterProxy>::Query(rig.src.get(), IID_IAudioWriterProxy);
        proxy->SetRate(c.rate);
        proxy->SetFormat(&c.wf);
        ASSERT_EQ(rig.Connect(), S_OK);
        ASSERT_EQ(rig.graph->Run(), S_OK);
        std::vector<BYTE> handed;
        for (DWORD n : c.blocks) {
            std::vector<BYTE> block(n);
            // The pattern runs on across block borders, so a carried byte that is lost, repeated
            // or moved changes the comparison.
            for (DWORD i = 0; i < n; ++i) block[i] = BYTE(handed.size() + i);
            EXPECT_EQ(proxy->Deliver(block.data(), n), S_OK);
            handed.insert(handed.end(), block.begin(), block.end());
        }
        proxy->Deliver(nullptr, 0);
        EXPECT_TRUE(rig.Completed());
        rig.graph->Stop();
        std::vector<Sample> expected;
        REFERENCE_TIME t = 0;
        for (LONG n : c.lengths) {
            // Each sample starts where the last one stopped, and its length in time is truncated
            // on its own, so the expected stamps must be summed the same way and not computed from
            // the total.
            const REFERENCE_TIME next = t + REFERENCE_TIME(n) * UNITS / c.wf.nAvgBytesPerSec;
            expected.push_back({n, t, next});
            t = next;
        }
        EXPECT_EQ(rig.recorder->samples, expected);
        // The comparison covers what reached the recorder; the list of lengths above already fixes
        // how much that has to be.
        handed.resize(rig.recorder->bytes.size());
        EXPECT_EQ(rig.recorder->bytes, handed);
    }
    // One 15 fps block of 5880 bytes at 88200 bytes per second lasts as long as a video frame at
    // that rate, so both sources step alike.
    EXPECT_EQ(666666, 5880LL * UNITS / 88200);
}

TEST(WriterProxy, TheEndHandOverReleasesAWaitingStream)
{
    Rig rig(CAudioWriterProxy::CreateInstance());
    auto proxy = CComPtr<IAudioWriterProxy>::Query(rig.src.get(), IID_IAudioWriterProxy);
    const WAVEFORMATEX wf = Pcm(8000, 1, 8);
    proxy->SetFormat(&wf);
    // Before streaming it only clears the running state.
    EXPECT_EQ(proxy->Deliver(nullptr, 0), S_OK);
    // The early end hand-over must not spoil a later run: the graph still connects, and a second
    // one completes it with no samples.
    ASSERT_EQ(rig.Connect(), S_OK);
    ASSERT_EQ(rig.graph->Run(), S_OK);
    proxy->Deliver(nullptr, 0);
    EXPECT_TRUE(rig.Completed());
    EXPECT_TRUE(rig.recorder->samples.empty());
    // A graph stopped while its thread waits for a block lets it go.
    Rig waiting(CVideoWriterProxy::CreateInstance());
    // No setter was called, so the source connects with its defaults. No frame is handed over
    // either, so Stop can return only if it wakes the waiting thread.
    ASSERT_EQ(waiting.Connect(), S_OK);
    ASSERT_EQ(waiting.graph->Run(), S_OK);
    EXPECT_EQ(waiting.graph->Stop(), S_OK);
}
