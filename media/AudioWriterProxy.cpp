/*
 * Passes sound from the thread that calls Deliver to the pin's streaming thread, one block at a
 * time and without a queue. Deliver stores the caller's pointer and length in the filter and hands
 * over through the shared events; FillBuffer waits for that, copies whole PCM frames into samples
 * and sets hTaken once the block is used up. The rate must be set before the pin's type is agreed,
 * since CheckMediaType sizes the buffer from it.
 */
#include "media/AudioWriterProxy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/SoundBlocks.h"
#include "platform/dshow/FFmpegTypes.h"

class CAudioWriterProxyPin : public CSourceStream {
public:
    explicit CAudioWriterProxyPin(CAudioWriterProxy* filter)
        : CSourceStream("AudioWriterProxy", filter), m_pProxy(filter)
    {
    }

    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override
    {
        if (iPosition < 0) return E_INVALIDARG;
        if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
        CAutoLock lock(m_pProxy->pStateLock());
        const WAVEFORMATEX& wf = m_pProxy->m_format;
        *pmt = RawAudioType(wf.wBitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, int(wf.nSamplesPerSec),
                            wf.nChannels);
        return pmt->IsValid() ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        if (pmt->majortype != MEDIATYPE_Audio || !pmt->bFixedSizeSamples || pmt->formattype != FORMAT_WaveFormatEx)
            return S_FALSE;
        const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(*pmt, FORMAT_WaveFormatEx);
        if (!wf) return E_INVALIDARG;
        // Both values become divisors: the alignment when FillBuffer rounds to whole frames, the
        // byte rate when it works out times.
        if (wf->nBlockAlign == 0 || wf->nAvgBytesPerSec == 0) return S_FALSE;
        CAutoLock lock(&m_csPin);
        // Blocks are whole samples of one frame's sound (the program's one rule); the
        // largest sample takes the largest block and a carried part sample.
        const int32_t rate1000 = int32_t(std::lround(double(m_pProxy->m_fRate) * 1000.0));
        m_nAlign = wf->nBlockAlign;
        m_nAvgBytesPerSec = wf->nAvgBytesPerSec;
        // The extra frame leaves room for carried bytes, which stay below one alignment unit. A
        // largest block of 7056 bytes with 4-byte frames gives 7060.
        m_nLargest = DWORD(std::max<int64_t>(MaxSoundBlockBytes(*wf, rate1000), m_nAlign)) + m_nAlign;
        m_carry.assign(m_nAlign, 0);
        m_nCarried = 0;
        m_nOffset = 0;
        return S_OK;
    }

    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        return DecideOneBuffer(alloc, request, LONG(m_nLargest));
    }

    HRESULT Active() override
    {
        m_pProxy->m_events.Arm();
        const HRESULT hr = CSourceStream::Active();
        // OnThreadDestroy does not run for a thread that never started, so a failed start marks
        // the end here.
        if (FAILED(hr)) SetEvent(m_pProxy->m_events.hEnded);
        return hr;
    }

    HRESULT OnThreadCreate() override
    {
        CAutoLock lock(&m_csPin);
        m_tStamp = 0;
        m_nCarried = 0;
        m_nOffset = 0;
        SetEvent(m_pProxy->m_events.hRunning);
        return S_OK;
    }

    HRESULT OnThreadDestroy() override
    {
        SetEvent(m_pProxy->m_events.hEnded);
        return S_OK;
    }

    void StopFilling() override { SetEvent(m_pProxy->m_events.hStopping); }

    HRESULT FillBuffer(CMediaSample* sample) override
    {
        WriterProxyEvents& ev = m_pProxy->m_events;
        if (!ev.IsRunning()) return S_FALSE;
        // A non-zero offset means the last call left part of the block unsent, so this call goes
        // on with it instead of waiting for another.
        if (m_nOffset == 0) {
            if (!ev.WaitReady()) return S_FALSE;
            if (!m_pProxy->m_pBlock) {
                SetEvent(ev.hTaken);
                return S_FALSE;
            }
        }
        const BYTE* block = m_pProxy->m_pBlock;
        const DWORD blockBytes = m_pProxy->m_nBlockBytes;
        bool done;
        {
            CAutoLock lock(&m_csPin);
            // The carried bytes first, then as much of the block as fits; what falls
            // short of a whole PCM frame is carried again.
            const DWORD room = DWORD(std::min<LONG>(sample->GetSize(), LONG(m_nLargest))) - m_nAlign;
            const DWORD n = std::min(room, blockBytes - m_nOffset);
            BYTE* out = sample->Pointer();
            std::memcpy(out, m_carry.data(), m_nCarried);
            const DWORD total = m_nCarried + n;
            // With 4-byte frames, 2 carried bytes and 1001 new ones make 1003: 1000 go out, 998 of
            // them from the block, and 3 are carried.
            const DWORD length = total / m_nAlign * m_nAlign;
            if (length > 0) {
                // Stays positive: a non-zero length is at least one frame, and the carry is
                // shorter than that.
                const DWORD fromBlock = length - m_nCarried;
                std::memcpy(out + m_nCarried, block + m_nOffset, fromBlock);
                // Changed only after the copy above, which uses the old count as its destination
                // offset.
                m_nCarried = total - length;
                std::memcpy(m_carry.data(), block + m_nOffset + fromBlock, m_nCarried);
            } else {
                // Too little for one frame: the bytes join the carry and the sample goes out with
                // length 0.
                std::memcpy(m_carry.data() + m_nCarried, block + m_nOffset, n);
                m_nCarried = total;
            }
            m_nOffset += n;
            sample->SetActualDataLength(LONG(length));
            REFERENCE_TIME start = m_tStamp;
            // Time follows the bytes sent, in 100 ns units: 17640 bytes at 176400 bytes a second
            // advance it by 1000000, a tenth of a second.
            m_tStamp += REFERENCE_TIME(length) * UNITS / m_nAvgBytesPerSec;
            REFERENCE_TIME stop = m_tStamp;
            sample->SetTime(&start, &stop);
            sample->SetSyncPoint(TRUE);
            done = m_nOffset >= blockBytes;
            if (done) m_nOffset = 0;
        }
        // Set after the last copy and the offset's reset, because the handing thread may then
        // replace the block.
        if (done) SetEvent(ev.hTaken);
        return S_OK;
    }

private:
    CAudioWriterProxy* m_pProxy;
    CCritSec m_csPin;
    DWORD m_nLargest = 0;
    DWORD m_nAlign = 1;
    DWORD m_nAvgBytesPerSec = 1;
    std::vector<BYTE> m_carry;
    DWORD m_nCarried = 0;
    DWORD m_nOffset = 0;
    REFERENCE_TIME m_tStamp = 0;
};

CAudioWriterProxy::CAudioWriterProxy() : CSource("AudioWriterProxy", CLSID_AudioWriterProxy)
{
    new CAudioWriterProxyPin(this);
}

CAudioWriterProxy::~CAudioWriterProxy() = default;

CBaseFilter* CAudioWriterProxy::CreateInstance()
{
    CBaseFilter* f = new CAudioWriterProxy;
    // The count starts at zero, so this gives the caller the one reference it must release.
    f->AddRef();
    return f;
}

HRESULT CAudioWriterProxy::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IAudioWriterProxy) return GetInterface(static_cast<IAudioWriterProxy*>(this), ppv);
    return CSource::QueryInterface(riid, ppv);
}

HRESULT CAudioWriterProxy::SetRate(float rate)
{
    // Written as a negation so that NaN is refused as well.
    if (!(rate > 0.0f)) return E_INVALIDARG;
    CAutoLock lock(pStateLock());
    m_fRate = rate;
    return S_OK;
}

HRESULT CAudioWriterProxy::SetFormat(const WAVEFORMATEX* format)
{
    if (!format) return E_POINTER;
    CAutoLock lock(pStateLock());
    m_format = *format;
    return S_OK;
}

HRESULT CAudioWriterProxy::Deliver(const BYTE* block, DWORD bytes)
{
    m_pBlock = block;
    m_nBlockBytes = bytes;
    if (!block) {
        m_events.HandOverEnd();
        return S_OK;
    }
    // Nothing to send, so the streaming thread is not woken.
    if (bytes == 0) return S_OK;
    return m_events.HandOver() ? S_OK : E_FAIL;
}
