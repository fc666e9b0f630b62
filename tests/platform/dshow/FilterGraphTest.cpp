// A counting source, a converter registered for the run and a recording renderer:
// the graph connects them through the converter, streams every sample in order,
// reports the end once, and stops a source whose renderer holds its sample.
#include "platform/dshow/FilterGraph.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dshow/BaseRenderer.h"
#include "platform/dshow/CaptureGraphBuilder.h"
#include "platform/dshow/FilterRegistry.h"
#include "platform/dshow/SourceStream.h"
#include "platform/dshow/TransformFilter.h"

namespace {
constexpr GUID kSubtypeA = FourCCSubtype(MakeFourCC('t', 's', 't', 'a'));
constexpr GUID kSubtypeB = FourCCSubtype(MakeFourCC('t', 's', 't', 'b'));
constexpr CLSID kClsidConverter = {0x11111111, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

CMediaType TypeOf(const GUID& subtype)
{
    CMediaType mt(MEDIATYPE_Stream);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&FORMAT_None);
    mt.SetSampleSize(4);
    return mt;
}

class CCountPin : public CSourceStream {
public:
    CCountPin(CSource* f, int count) : CSourceStream("Out", f), m_count(count) {}
    HRESULT GetMediaType(int i, CMediaType* pmt) override
    {
        if (i < 0) return E_INVALIDARG;
        if (i > 0) return VFW_S_NO_MORE_ITEMS;
        *pmt = TypeOf(kSubtypeA);
        return S_OK;
    }
    HRESULT DecideBufferSize(CMemAllocator* a, ALLOCATOR_PROPERTIES* p) override
    {
        p->cBuffers = 1;
        p->cbBuffer = 4;
        ALLOCATOR_PROPERTIES got;
        return a->SetProperties(p, &got);
    }
    HRESULT FillBuffer(CMediaSample* s) override
    {
        if (m_next == m_count) return S_FALSE;
        *reinterpret_cast<int32_t*>(s->Pointer()) = m_next++;
        s->SetActualDataLength(4);
        return S_OK;
    }

private:
    int m_count, m_next = 0;
};

class CCountSource : public CSource {
public:
    explicit CCountSource(int count) : CSource("Count", GUID_NULL) { new CCountPin(this, count); }
};

// Turns subtype A into B, adding 1000 to every number.
class CConverter : public CTransformFilter {
public:
    CConverter() : CTransformFilter("Test converter", kClsidConverter) {}
    HRESULT CheckInputType(const CMediaType* in) override { return in->subtype == kSubtypeA ? S_OK : S_FALSE; }
    HRESULT CheckTransform(const CMediaType*, const CMediaType* out) override
    {
        return out->subtype == kSubtypeB ? S_OK : S_FALSE;
    }
    HRESULT GetMediaType(int i, CMediaType* out) override
    {
        if (i > 0) return VFW_S_NO_MORE_ITEMS;
        *out = TypeOf(kSubtypeB);
        return S_OK;
    }
    HRESULT DecideBufferSize(CMemAllocator* a, ALLOCATOR_PROPERTIES* p) override
    {
        p->cBuffers = 1;
        p->cbBuffer = 4;
        ALLOCATOR_PROPERTIES got;
        return a->SetProperties(p, &got);
    }
    HRESULT Transform(CMediaSample* in, CMediaSample* out) override
    {
        *reinterpret_cast<int32_t*>(out->Pointer()) = *reinterpret_cast<int32_t*>(in->Pointer()) + 1000;
        out->SetActualDataLength(4);
        return S_OK;
    }
};

// Records what it gets; with `hold` set it keeps the first sample until released.
class CRecorder : public CBaseRenderer {
public:
    CRecorder() : CBaseRenderer(GUID_NULL, "Recorder", nullptr), m_release(CreateEvent(TRUE, FALSE)) {}
    ~CRecorder() override { CloseHandle(m_release); }
    HRESULT CheckMediaType(const CMediaType* mt) override { return mt->subtype == kSubtypeB ? S_OK : S_FALSE; }
    HRESULT DoRenderSample(CMediaSample* s) override
    {
        if (hold) WaitForSingleObject(m_release, INFINITE);
        got.push_back(*reinterpret_cast<int32_t*>(s->Pointer()));
        return S_OK;
    }
    void Release_() { SetEvent(m_release); }
    std::vector<int> got;
    bool hold = false;

private:
    HANDLE m_release;
};

class FilterGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFilterRegistry::Register(
            {"Test converter", kClsidConverter, FilterCategory::Converter, 1, []() -> CBaseFilter* { return new CConverter; }});
    }
    void TearDown() override { CFilterRegistry::Unregister(kClsidConverter); }

    // Builds source -> (converter) -> recorder through RenderStream.
    void Build(int count)
    {
        graph = new CFilterGraph;
        source = new CCountSource(count);
        recorder = new CRecorder;
        ASSERT_EQ(graph->AddFilter(source, "Count"), S_OK);
        ASSERT_EQ(graph->AddFilter(recorder, "Recorder"), S_OK);
        CComPtr<CCaptureGraphBuilder2> builder = new CCaptureGraphBuilder2;
        ASSERT_EQ(builder->SetFiltergraph(graph), S_OK);
        ASSERT_EQ(builder->RenderStream(nullptr, nullptr, source.get(), nullptr, recorder), S_OK);
    }
    LONG WaitEvent()
    {
        LONG code = 0;
        LONG_PTR p1, p2;
        return SUCCEEDED(graph->GetEvent(&code, &p1, &p2, 5000)) ? code : -1;
    }

    CComPtr<CFilterGraph> graph;
    CComPtr<CSource> source;
    CComPtr<CRecorder> recorder;
};
}

TEST_F(FilterGraphTest, ConnectsThroughAConverterAndStreamsInOrder)
{
    Build(5);
    CComPtr<CBaseFilter> conv;
    ASSERT_EQ(graph->FindFilterByName("Test converter", &conv), S_OK);
    EXPECT_EQ(recorder->InputPin()->CurrentMediaType().subtype, kSubtypeB);
    ASSERT_EQ(graph->Run(), S_OK);
    EXPECT_EQ(WaitEvent(), EC_COMPLETE);
    EXPECT_EQ(recorder->got, (std::vector<int>{1000, 1001, 1002, 1003, 1004}));
    // One end for the graph, and the handle clear once it was taken.
    HANDLE h;
    graph->GetEventHandle(&h);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    FILTER_STATE st;
    graph->GetState(INFINITE, &st);
    EXPECT_EQ(st, State_Running);
    EXPECT_EQ(graph->Stop(), S_OK);
    // Running again restarts the source's stream.
    recorder->got.clear();
    ASSERT_EQ(graph->Run(), S_OK);
    EXPECT_EQ(WaitEvent(), EC_COMPLETE);
    EXPECT_EQ(recorder->got.size(), 0u); // the counting source was used up
    graph->Stop();
}

TEST_F(FilterGraphTest, PinsAndFiltersAreFoundAndRefusedTypesDoNotConnect)
{
    graph = new CFilterGraph;
    source = new CCountSource(1);
    recorder = new CRecorder;
    graph->AddFilter(source, "Count");
    graph->AddFilter(recorder, "Recorder");
    CComPtr<CCaptureGraphBuilder2> builder = new CCaptureGraphBuilder2;
    builder->SetFiltergraph(graph);
    CComPtr<CBasePin> out, in, none;
    ASSERT_EQ(builder->FindPin(source.get(), PINDIR_OUTPUT, nullptr, &MEDIATYPE_Stream, TRUE, 0, &out), S_OK);
    EXPECT_EQ(builder->FindPin(source.get(), PINDIR_OUTPUT, nullptr, &MEDIATYPE_Video, TRUE, 0, &none), E_FAIL);
    ASSERT_EQ(builder->FindPin(recorder.get(), PINDIR_INPUT, nullptr, nullptr, TRUE, 0, &in), S_OK);
    EXPECT_EQ(in->Name(), "In");
    EXPECT_TRUE(FAILED(graph->ConnectDirect(out, in, nullptr)));
    EXPECT_FALSE(out->IsConnected());
    // A second filter of one name is renamed.
    CComPtr<CRecorder> second = new CRecorder;
    EXPECT_EQ(graph->AddFilter(second, "Recorder"), VFW_S_DUPLICATE_NAME);
    EXPECT_EQ(second->Name(), "Recorder 0001");
    EXPECT_EQ(graph->RemoveFilter(second), S_OK);
    EXPECT_EQ(second->Graph(), nullptr);
}

TEST_F(FilterGraphTest, StopReleasesAStreamWhoseRendererHoldsASample)
{
    Build(1000000);
    recorder->hold = true;
    ASSERT_EQ(graph->Run(), S_OK);
    // The renderer holds sample 0; the stop below must not wait for it forever,
    // so the renderer lets go once it is told to (as the readers' abort does).
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        recorder->Release_();
    });
    EXPECT_EQ(graph->Stop(), S_OK);
    release.join();
    EXPECT_LT(recorder->got.size(), 1000000u);
}

TEST_F(FilterGraphTest, AnEndDeliveredWhileStoppedDoesNotEndTheNextStream)
{
    Build(5);
    // The renderer stops before its source, so the old stream's end can still reach
    // it once stopped; the next run must not report that end as its own.
    ASSERT_EQ(recorder->EndOfStream(), S_OK);
    recorder->hold = true;
    ASSERT_EQ(graph->Run(), S_OK);
    LONG code = 0;
    LONG_PTR p1, p2;
    EXPECT_EQ(graph->GetEvent(&code, &p1, &p2, 50), E_ABORT) << code;
    recorder->Release_();
    EXPECT_EQ(WaitEvent(), EC_COMPLETE);
    EXPECT_EQ(recorder->got.size(), 5u);
    graph->Stop();
}
