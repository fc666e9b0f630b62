/*
 * Feeds frames from a calling thread into a filter graph as a push source. DeliverFrame stores the
 * caller's pointer and signals; the pin's streaming thread, waiting in FillBuffer, copies the
 * pixels, stamps the sample and signals back. A null frame is the end mark. Size, rate, depth and
 * palette have to be set before the pin is connected, since GetMediaType builds the offered type
 * from them.
 */
#include "media/VideoWriterProxy.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr LONG kMinSide = 20;

const GUID& SubtypeOfDepth(LONG bits)
{
    // 16 bits means 5-5-5 here, not 5-6-5.
    return bits == 8 ? MEDIASUBTYPE_RGB8 : bits == 16 ? MEDIASUBTYPE_RGB555 : MEDIASUBTYPE_RGB24;
}

LONG StrideOfDepth(LONG width, LONG bits)
{
    // Rows are padded to a multiple of 4 bytes: 321 pixels at 24 bits take 963 bytes, and (963 +
    // 3) & ~3 gives 964.
    const int64_t row = bits == 8 ? width : bits == 16 ? 2 * int64_t(width) : 3 * int64_t(width);
    return LONG((row + 3) & ~int64_t(3));
}
}  // namespace

class CVideoWriterProxyPin : public CSourceStream {
public:
    explicit CVideoWriterProxyPin(CVideoWriterProxy* filter)
        : CSourceStream("VideoWriterProxy", filter), m_pProxy(filter)
    {
    }

    // In units of 100 ns, cut to a whole number: 15 frames per second give 666666. SetFrameRate
    // refuses rates that are not positive, so the division is by more than 0.
    REFERENCE_TIME FrameDuration() const { return REFERENCE_TIME(10000000.0 / double(m_pProxy->m_fRate)); }

    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override
    {
        if (iPosition < 0) return E_INVALIDARG;
        if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
        CAutoLock lock(m_pProxy->pStateLock());
        const LONG bits = m_pProxy->m_nBitDepth;
        const bool paletted = bits == 8;
        // At 8 bits the 256 colours follow the header in the same block.
        const ULONG size = ULONG(sizeof(VIDEOINFOHEADER) + (paletted ? sizeof m_pProxy->m_palette : 0));
        BYTE* block = pmt->AllocFormatBuffer(size);
        if (!block) return E_OUTOFMEMORY;
        VIDEOINFOHEADER vih{};
        vih.dwBitRate = m_pProxy->m_dwBitRate;
        // Not in the frames' own record, but the compressors take their rate from it.
        vih.AvgTimePerFrame = FrameDuration();
        BITMAPINFOHEADER& h = vih.bmiHeader;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = m_pProxy->m_nWidth;
        h.biHeight = m_pProxy->m_nHeight;
        h.biPlanes = 1;
        h.biBitCount = WORD(bits);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(int64_t(StrideOfDepth(h.biWidth, bits)) * h.biHeight);
        h.biClrUsed = paletted ? 256 : 0;
        std::memcpy(block, &vih, sizeof vih);
        if (paletted) {
            // The caller's entries run red, green, blue; a bitmap's blue, green, red.
            RGBQUAD* colours = reinterpret_cast<RGBQUAD*>(block + sizeof vih);
            for (int i = 0; i < 256; ++i) {
                // The caller's red byte lies in c.rgbBlue, the first place, and moves to rgbRed,
                // the third.
                const RGBQUAD& c = m_pProxy->m_palette[i];
                colours[i] = RGBQUAD{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
            }
        }
        pmt->SetType(&MEDIATYPE_Video);
        pmt->SetSubtype(&SubtypeOfDepth(bits));
        pmt->SetFormatType(&FORMAT_VideoInfo);
        pmt->SetTemporalCompression(FALSE);
        pmt->SetSampleSize(h.biSizeImage);
        return S_OK;
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        CAutoLock lock(m_pProxy->pStateLock());
        const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(*pmt, FORMAT_VideoInfo);
        // The minimum side also refuses a negative height, which in a bitmap header means rows
        // stored from the top down.
        if (pmt->majortype != MEDIATYPE_Video || !pmt->bFixedSizeSamples || !vih ||
            pmt->subtype != SubtypeOfDepth(m_pProxy->m_nBitDepth) || vih->bmiHeader.biWidth < kMinSide ||
            vih->bmiHeader.biHeight < kMinSide)
            return E_INVALIDARG;
        return S_OK;
    }

    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        CAutoLock lock(m_pProxy->pStateLock());
        const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(m_mt, FORMAT_VideoInfo);
        if (!vih) return E_UNEXPECTED;
        return DecideOneBuffer(alloc, request, LONG(vih->bmiHeader.biSizeImage));
    }

    HRESULT Active() override
    {
        // Armed before the base class starts the thread, as doing it later could wipe out signals
        // of the new stream. Arm clears hEnded, so a failed start sets it again; otherwise
        // DeliverFrame would wait for a thread that never came.
        m_pProxy->m_events.Arm();
        const HRESULT hr = CSourceStream::Active();
        if (FAILED(hr)) SetEvent(m_pProxy->m_events.hEnded);
        return hr;
    }

    HRESULT OnThreadCreate() override
    {
        CAutoLock lock(&m_csPin);
        // Each run of the stream counts its time from 0 again.
        m_tStamp = 0;
        SetEvent(m_pProxy->m_events.hRunning);
        return S_OK;
    }

    HRESULT OnThreadDestroy() override
    {
        // Frees a DeliverFrame whose frame will no longer be taken; it then returns E_FAIL.
        SetEvent(m_pProxy->m_events.hEnded);
        return S_OK;
    }

    // Wakes a FillBuffer that waits for a frame, so that the thread can finish.
    void StopFilling() override { SetEvent(m_pProxy->m_events.hStopping); }

    HRESULT FillBuffer(CMediaSample* sample) override
    {
        WriterProxyEvents& ev = m_pProxy->m_events;
        // S_FALSE ends the stream. An end hand-over clears running, so a thread still busy with
        // the previous frame leaves here, while one already waiting finds the null frame below.
        if (!ev.IsRunning()) return S_FALSE;
        BYTE* buffer = sample->Pointer();
        if (!ev.WaitReady()) return S_FALSE;
        const BYTE* frame = m_pProxy->m_pFrame;
        if (!frame) {
            SetEvent(ev.hTaken);
            return S_FALSE;
        }
        {
            CAutoLock lock(&m_csPin);
            const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(m_mt, FORMAT_VideoInfo);
            const BITMAPINFOHEADER& h = vih->bmiHeader;
            const LONG size = StrideOfDepth(h.biWidth, h.biBitCount) * h.biHeight;
            // Never more than the sample holds, even if the frame is larger.
            std::memcpy(buffer, frame, size_t(std::min(size, sample->GetSize())));
            sample->SetActualDataLength(std::min(size, sample->GetSize()));
            // Each frame starts where the one before stopped: at 25 frames per second, 0 to
            // 400000, then 400000 to 800000.
            REFERENCE_TIME start = m_tStamp;
            m_tStamp += FrameDuration();
            REFERENCE_TIME stop = m_tStamp;
            sample->SetTime(&start, &stop);
            sample->SetSyncPoint(TRUE);
        }
        // Signalled only after the copy, because the handing thread may then reuse its pixels.
        SetEvent(ev.hTaken);
        return S_OK;
    }

private:
    CVideoWriterProxy* m_pProxy;
    CCritSec m_csPin;
    REFERENCE_TIME m_tStamp = 0;
};

CVideoWriterProxy::CVideoWriterProxy() : CSource("VideoWriterProxy", CLSID_VideoWriterProxy)
{
    // The pin's base class adds it to the filter, so the pointer is not kept here.
    new CVideoWriterProxyPin(this);
}

CVideoWriterProxy::~CVideoWriterProxy() = default;

CBaseFilter* CVideoWriterProxy::CreateInstance()
{
    CBaseFilter* f = new CVideoWriterProxy;
    f->AddRef();
    return f;
}

HRESULT CVideoWriterProxy::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVideoWriterProxy) return GetInterface(static_cast<IVideoWriterProxy*>(this), ppv);
    return CSource::QueryInterface(riid, ppv);
}

HRESULT CVideoWriterProxy::SetFrameSize(LONG width, LONG height)
{
    CAutoLock lock(pStateLock());
    m_nWidth = width;
    m_nHeight = height;
    return S_OK;
}

HRESULT CVideoWriterProxy::SetFrameRate(float rate)
{
    // Written as a negation so that NaN is refused too.
    if (!(rate > 0.0f)) return E_INVALIDARG;
    CAutoLock lock(pStateLock());
    m_fRate = rate;
    return S_OK;
}

HRESULT CVideoWriterProxy::SetBitDepth(LONG bits)
{
    if (bits != 8 && bits != 16 && bits != 24) return E_INVALIDARG;
    CAutoLock lock(pStateLock());
    m_nBitDepth = bits;
    return S_OK;
}

// Hands out the filter's own array, not a copy. Entries changed after GetMediaType has run do not
// reach the type it built.
HRESULT CVideoWriterProxy::GetPalette(RGBQUAD** palette)
{
    if (!palette) return E_POINTER;
    *palette = m_palette;
    return S_OK;
}

HRESULT CVideoWriterProxy::DeliverFrame(const BYTE* bits)
{
    // Stored before the signal, since the streaming thread reads it once ready is set.
    m_pFrame = bits;
    if (!bits) {
        m_events.HandOverEnd();
        return S_OK;
    }
    return m_events.HandOver() ? S_OK : E_FAIL;
}
