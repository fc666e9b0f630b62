/*
 * Ends a graph as a renderer that takes PCM sound and copies it into memory supplied by the
 * reader. Mode 0 gathers samples until one buffer is full; mode 1 waits for a go event before each
 * sample and replaces the block with it. Samples and settings can come from different threads, so
 * m_InterfaceLock guards the stored type, the buffer, the counts and the event handles. The reader
 * sets the notify event, skip and buffer before it runs the graph.
 */
#include "media/AudioReaderFilter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/win/WaveFormat.h"

CAudioReaderPin::CAudioReaderPin(CAudioReaderFilter* filter, HRESULT* phr) : CRendererInputPin(filter, phr, "In") {}

// Proposes one type, at position 0, with only the PCM tag filled in: a hint to the other side, not
// a complete format.
HRESULT CAudioReaderPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    *pmt = CMediaType(MEDIATYPE_Audio);
    pmt->SetFormatType(&FORMAT_WaveFormatEx);
    auto* wf = reinterpret_cast<WAVEFORMATEX*>(pmt->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!wf) return E_OUTOFMEMORY;
    wf->wFormatTag = WAVE_FORMAT_PCM;
    return S_OK;
}

CAudioReaderFilter::CAudioReaderFilter(HRESULT* phr) : CBaseRenderer(CLSID_AudioReader, "AudioReader", phr) {}

HRESULT CAudioReaderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IAudioReader) return GetInterface(static_cast<IAudioReader*>(this), ppv);
    return CBaseRenderer::QueryInterface(riid, ppv);
}

CRendererInputPin* CAudioReaderFilter::CreateInputPin(HRESULT* phr) { return new (std::nothrow) CAudioReaderPin(this, phr); }

HRESULT CAudioReaderFilter::CheckMediaType(const CMediaType* pmt)
{
    const auto* wf = FormatAs<WAVEFORMATEX>(*pmt, FORMAT_WaveFormatEx);
    // The tag must be exactly PCM, so compressed, float and extensible formats are refused with
    // S_FALSE.
    return pmt->majortype == MEDIATYPE_Audio && wf && wf->wFormatTag == WAVE_FORMAT_PCM ? S_OK : S_FALSE;
}

HRESULT CAudioReaderFilter::SetMediaType(const CMediaType* pmt)
{
    CAutoLock lock(&m_InterfaceLock);
    m_mtStored = *pmt;
    return S_OK;
}

// Dropped samples also return S_OK, so skipping, a full buffer or an abort does not look like a
// failure to the graph.
HRESULT CAudioReaderFilter::DoRenderSample(CMediaSample* sample)
{
    const BYTE* data = sample->Pointer();
    DWORD length = DWORD(std::max<LONG>(sample->GetActualDataLength(), 0));
    bool ready = false;
    CAutoLock lock(&m_InterfaceLock);
    // The skip may span several samples: 10000 bytes against samples of 4096 drop two whole ones,
    // then 1808 bytes of the third, leaving 2288 to copy.
    if (m_nSkip > 0) {
        if (length <= m_nSkip) {
            m_nSkip -= length;
            return S_OK;
        }
        data += m_nSkip;
        length -= m_nSkip;
        m_nSkip = 0;
    }
    if (m_nCopyMode == 0) {
        // Once the buffer is full it is disarmed, and later samples leave the caller's memory
        // alone until SetBuffer arms it again.
        if (m_bArmed) {
            const DWORD n = std::min(length, m_nSize - m_nCopied);
            std::memcpy(m_pBuffer + m_nCopied, data, n);
            m_nCopied += n;
            // A stream that ends before the buffer is full sets no event here, but m_nCopied still
            // holds what arrived.
            if (m_nCopied == m_nSize) {
                ready = true;
                m_bArmed = false;
            }
        }
    } else if (m_nCopyMode == 1) {
        HANDLE waits[2] = {m_hGo, m_hAbort};
        if (!m_hGo || !m_hAbort) return S_OK;
        // The reader takes the lock to arm and read back: not held while waiting.
        m_InterfaceLock.Unlock();
        const DWORD w = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        m_InterfaceLock.Lock();
        // An abort gives another result than WAIT_OBJECT_0 and drops the sample. The buffer is
        // tested only now because it could change while the lock was open.
        if (w != WAIT_OBJECT_0 || !m_pBuffer) return S_OK;
        // Each sample starts again at the front of the block, and bytes beyond m_nSize are
        // dropped.
        const DWORD n = std::min(length, m_nSize);
        std::memcpy(m_pBuffer, data, n);
        m_nCopied = n;
        ready = true;
    }
    // Signalled after m_nCopied is set, so the woken reader finds the new count.
    if (ready) SetEvent(m_hNotify);
    return S_OK;
}

HRESULT CAudioReaderFilter::SetNotifyEvent(HANDLE event)
{
    CAutoLock lock(&m_InterfaceLock);
    m_hNotify = event;
    return S_OK;
}

// With either handle null, mode 1 drops samples instead of waiting.
HRESULT CAudioReaderFilter::SetWaitEvents(HANDLE go, HANDLE abort)
{
    CAutoLock lock(&m_InterfaceLock);
    m_hGo = go;
    m_hAbort = abort;
    return S_OK;
}

HRESULT CAudioReaderFilter::SetSkipBytes(DWORD count)
{
    CAutoLock lock(&m_InterfaceLock);
    m_nSkip = count;
    return S_OK;
}

// Starts a fresh transfer: the count returns to zero and mode 0 is armed. The memory stays the
// caller's and must outlast the copying.
HRESULT CAudioReaderFilter::SetBuffer(int mode, DWORD size, BYTE* buffer)
{
    if (size == 0 || !buffer) return E_INVALIDARG;
    CAutoLock lock(&m_InterfaceLock);
    m_nCopyMode = mode;
    m_pBuffer = buffer;
    m_nSize = size;
    m_nCopied = 0;
    m_bArmed = true;
    return S_OK;
}

HRESULT CAudioReaderFilter::GetMediaType(CMediaType* pmt)
{
    if (!pmt) return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *pmt = m_mtStored;
    return S_OK;
}

HRESULT CAudioReaderFilter::GetSampleSize(DWORD* size)
{
    // A negative allocator size is reported as 0, which the reader takes as unknown.
    if (!size) return E_INVALIDARG;
    *size = DWORD(std::max<LONG>(GetAllocatorBufferSize(), 0));
    return S_OK;
}

HRESULT CAudioReaderFilter::GetCopiedBytes(DWORD* count)
{
    if (!count) return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *count = m_nCopied;
    return S_OK;
}

// Clears the count alone, leaving buffer, mode and arming as they are, so streaming goes on
// undisturbed.
HRESULT CAudioReaderFilter::ResetCopied()
{
    CAutoLock lock(&m_InterfaceLock);
    m_nCopied = 0;
    return S_OK;
}
