/*
 * Joins the graph's video and sound inputs to one CAviMuxer and gives it the byte-stream sink of
 * the pin the output feeds. Pausing from Stopped builds a muxer and registers the connected inputs
 * before the base class activates the pins. Samples then go from a pin's Receive through Write
 * into the muxer, past the output pin's own sample path. Ends are counted in InputEnded, where the
 * last one finishes the file and passes the end on. m_csFilter covers state changes and pin
 * numbering, while m_streamLock covers the muxer and the end count shared by the streaming
 * threads.
 */
#include "platform/dshow/AviMuxFilter.h"

#include <cstring>

#include "platform/dshow/ByteStreamSink.h"
#include "platform/dshow/FrameRate.h"
#include "platform/dshow/WriterClsids.h"

class CAviMuxInputPin : public CBaseInputPin {
public:
    CAviMuxInputPin(CAviMuxFilter* filter, CCritSec* lock, int number)
        : CBaseInputPin(filter, lock, FormatString("Input %02d", number)), m_pMux(filter)
    {
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        if (pmt->majortype == MEDIATYPE_Video)
            return FormatAs<VIDEOINFOHEADER>(*pmt, FORMAT_VideoInfo) ? S_OK : S_FALSE;
        if (pmt->majortype == MEDIATYPE_Audio)
            return FormatAs<WAVEFORMATEX>(*pmt, FORMAT_WaveFormatEx) ? S_OK : S_FALSE;
        return S_FALSE;
    }
    HRESULT CompleteConnect(CBasePin* receivePin) override
    {
        const HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
        // Asked for only after the base class has succeeded, so a refused connection adds no new
        // free pin.
        if (SUCCEEDED(hr)) m_pMux->InputConnected();
        return hr;
    }
    HRESULT Receive(CMediaSample* sample) override
    {
        const HRESULT hr = CBaseInputPin::Receive(sample);
        // Only S_OK leads to a write; any other result goes back unchanged and the sample stays
        // out of the file.
        return hr == S_OK ? m_pMux->Write(this, sample) : hr;
    }
    HRESULT EndOfStream() override
    {
        if (CBaseInputPin::EndOfStream() != S_OK) return S_FALSE;
        return m_pMux->InputEnded(this);
    }

    int m_nStream = -1;  // the file's stream number while streaming
    // Keeps a repeated end on this pin from being counted twice.
    bool m_bEnded = false;

private:
    CAviMuxFilter* m_pMux;
};

class CAviMuxOutputPin : public CBaseOutputPin {
public:
    CAviMuxOutputPin(CAviMuxFilter* filter, CCritSec* lock) : CBaseOutputPin(filter, lock, "AVI Out") {}

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        return pmt->majortype == MEDIATYPE_Stream && pmt->subtype == MEDIASUBTYPE_Avi ? S_OK : S_FALSE;
    }
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override
    {
        if (iPosition < 0) return E_INVALIDARG;
        if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
        *pmt = CMediaType(MEDIATYPE_Stream);
        pmt->SetSubtype(&MEDIASUBTYPE_Avi);
        pmt->SetFormatType(&FORMAT_None);
        return S_OK;
    }
    HRESULT CheckConnect(CBasePin* peer) override
    {
        // The file is written straight into the peer.
        if (!dynamic_cast<IByteStreamPin*>(peer)) return VFW_E_CANNOT_CONNECT;
        return CBaseOutputPin::CheckConnect(peer);
    }
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        return DecideOneBuffer(alloc, request, 1);
    }
    CByteStreamSink* Sink() const
    {
        // With no peer the cast of null gives null, so StartFile sees a missing sink and fails.
        IByteStreamPin* pin = dynamic_cast<IByteStreamPin*>(GetConnected());
        return pin ? pin->ByteStream() : nullptr;
    }
};

CAviMuxFilter::CAviMuxFilter() : CBaseFilter("AVI Mux", &m_csFilter, CLSID_AviDest)
{
    m_output = std::make_unique<CAviMuxOutputPin>(this, &m_csFilter);
    m_inputs.push_back(std::make_unique<CAviMuxInputPin>(this, &m_csFilter, 1));
}

CAviMuxFilter::~CAviMuxFilter() = default;

CBaseFilter* CAviMuxFilter::Create() { return new CAviMuxFilter; }

int CAviMuxFilter::GetPinCount()
{
    CAutoLock lock(&m_csFilter);
    return int(m_inputs.size()) + 1;
}

CBasePin* CAviMuxFilter::GetPin(int n)
{
    CAutoLock lock(&m_csFilter);
    // Inputs come first and the output last, so its number grows as inputs are added: with two
    // inputs it is pin 2. A negative n turns into a huge size_t and yields null.
    if (n >= 0 && size_t(n) < m_inputs.size()) return m_inputs[size_t(n)].get();
    return size_t(n) == m_inputs.size() ? m_output.get() : nullptr;
}

void CAviMuxFilter::InputConnected()
{
    // One free input is always there.
    CAutoLock lock(&m_csFilter);
    // A new pin is added only when no input is free, so its number follows the current count:
    // after two connected inputs comes "Input 03".
    for (auto& p : m_inputs)
        if (!p->IsConnected()) return;
    m_inputs.push_back(std::make_unique<CAviMuxInputPin>(this, &m_csFilter, int(m_inputs.size()) + 1));
}

HRESULT CAviMuxFilter::StartFile()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    m_muxer = std::make_unique<CAviMuxer>();
    m_nEnded = 0;
    m_bFailed = false;
    for (auto& p : m_inputs) {
        // Unconnected inputs keep -1, which leaves them out of the stream count in InputEnded and
        // makes Write refuse them.
        p->m_nStream = -1;
        p->m_bEnded = false;
        if (!p->IsConnected()) continue;
        const CMediaType& mt = p->CurrentMediaType();
        if (const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(mt, FORMAT_VideoInfo)) {
            const size_t bitmap = offsetof(VIDEOINFOHEADER, bmiHeader);
            // The 256 entries of 4 bytes must lie wholly behind the header, hence the 1024. A
            // shorter format gives a null palette, for which the muxer uses zeros.
            const RGBQUAD* palette = vih->bmiHeader.biBitCount == 8 && mt.cbFormat >= sizeof(VIDEOINFOHEADER) + 1024
                                         ? reinterpret_cast<const RGBQUAD*>(mt.pbFormat + sizeof(VIDEOINFOHEADER))
                                         : nullptr;
            // Raw frames keep only their header: the palette is the file's own field.
            const size_t size = vih->bmiHeader.biCompression == BI_RGB ? sizeof(BITMAPINFOHEADER) : mt.cbFormat - bitmap;
            // The duration is in units of 100 ns, so the fallback of 400000 is 40 ms, or 25 frames
            // a second.
            const FrameRate rate = FrameRateOfDuration(vih->AvgTimePerFrame > 0 ? vih->AvgTimePerFrame : 400000);
            p->m_nStream = m_muxer->AddVideoStream(mt.pbFormat + bitmap, size, palette, rate.num, rate.den);
        } else {
            p->m_nStream = m_muxer->AddAudioStream(mt.pbFormat, mt.cbFormat);
        }
        if (p->m_nStream < 0) return E_FAIL;
    }
    CByteStreamSink* sink = m_output->Sink();
    return sink && m_muxer->Start(sink) ? S_OK : E_FAIL;
}

HRESULT CAviMuxFilter::Pause()
{
    CAutoLock lock(&m_csFilter);
    if (State() == State_Stopped) {
        // Must come before the base class activates the pins, because samples may arrive from then
        // on and need a muxer and stream numbers. Resuming from Running keeps the current file.
        const HRESULT hr = StartFile();
        if (FAILED(hr)) return hr;
    }
    return CBaseFilter::Pause();
}

HRESULT CAviMuxFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    // Pins go inactive before the muxer is dropped, and taking m_streamLock afterwards waits for a
    // write still under way. The file is finished in InputEnded, not here.
    const HRESULT hr = CBaseFilter::Stop();
    std::lock_guard<std::mutex> hold(m_streamLock);
    m_muxer.reset();
    return hr;
}

HRESULT CAviMuxFilter::Failed()
{
    // Runs with m_streamLock held. The flag limits the abort event to one per run, and Write then
    // refuses further samples without another event.
    if (!m_bFailed) {
        m_bFailed = true;
        NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    }
    return E_FAIL;
}

HRESULT CAviMuxFilter::Write(CAviMuxInputPin* pin, CMediaSample* sample)
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    if (!m_muxer || pin->m_nStream < 0 || m_bFailed) return E_FAIL;
    const CMediaType& mt = pin->CurrentMediaType();
    const BYTE* data = sample->Pointer();
    const size_t size = size_t(sample->GetActualDataLength());
    bool ok;
    if (mt.majortype == MEDIATYPE_Video) {
        ok = m_muxer->WriteVideo(pin->m_nStream, data, size, sample->IsSyncPoint() != FALSE);
    } else {
        const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(mt, FORMAT_WaveFormatEx);
        int64_t samples = 0;
        REFERENCE_TIME start, stop;
        // PCM length follows from the bytes: 4096 bytes at a block of 4 are 1024 samples. Other
        // codecs use the sample's times, rounded to nearest: 261224 units at 44100 Hz give 1152,
        // where cutting off would give 1151.
        if (wf->wFormatTag == WAVE_FORMAT_PCM && wf->nBlockAlign) samples = int64_t(size / wf->nBlockAlign);
        else if (sample->GetTime(&start, &stop) == S_OK)
            samples = ((stop - start) * wf->nSamplesPerSec + UNITS / 2) / UNITS;
        ok = m_muxer->WriteAudio(pin->m_nStream, data, size, samples);
    }
    return ok ? S_OK : Failed();
}

HRESULT CAviMuxFilter::InputEnded(CAviMuxInputPin* pin)
{
    {
        std::lock_guard<std::mutex> hold(m_streamLock);
        if (!m_muxer || pin->m_bEnded) return S_OK;
        pin->m_bEnded = true;
        size_t streams = 0;
        for (auto& p : m_inputs)
            if (p->m_nStream >= 0) ++streams;
        // Only inputs with a stream number count. With two connected inputs and a free one, the
        // first end gives 1 of 2 and returns; the second finishes the file.
        if (++m_nEnded < streams) return S_OK;
        if (m_bFailed || !m_muxer->Finish()) return Failed();
    }
    // Delivered after m_streamLock is released, so that work the peer does in response cannot
    // block on it.
    return m_output->DeliverEndOfStream();
}
