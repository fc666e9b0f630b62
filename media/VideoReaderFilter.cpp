/*
 * Ends a graph with a renderer that holds the streaming thread on each sample until the reader
 * asks for one. The reader sets the request event; the streaming thread then copies the sample
 * into the reader's buffer, records the length and sets the reader's notify event. An abort lets
 * samples pass uncopied, and free run copies them without requests. The buffer, its size, the
 * notify handle and the media type are shared under m_InterfaceLock, while the copied length is
 * atomic.
 */
#include "media/VideoReaderFilter.h"

#include <algorithm>
#include <cstring>
#include <new>

CVideoReaderPin::CVideoReaderPin(CVideoReaderFilter* filter, HRESULT* phr) : CRendererInputPin(filter, phr, "In") {}

HRESULT CVideoReaderPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    *pmt = CMediaType(MEDIATYPE_Video);
    pmt->SetSubtype(&MEDIASUBTYPE_RGB24);
    return S_OK;
}

// Abort and free run are manual-reset and stay in force until cleared; the request is auto-reset,
// so it releases one sample.
CVideoReaderFilter::CVideoReaderFilter(HRESULT* phr)
    : CBaseRenderer(CLSID_VideoReader, "VideoReader", phr),
      m_hAbort(CreateEvent(TRUE, FALSE)),
      m_hRequest(CreateEvent(FALSE, FALSE)),
      m_hFreeRun(CreateEvent(TRUE, FALSE))
{
    if (phr && (!m_hAbort || !m_hRequest || !m_hFreeRun)) *phr = E_OUTOFMEMORY;
}

CVideoReaderFilter::~CVideoReaderFilter()
{
    CloseHandle(m_hAbort);
    CloseHandle(m_hRequest);
    CloseHandle(m_hFreeRun);
}

HRESULT CVideoReaderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVideoReader) return GetInterface(static_cast<IVideoReader*>(this), ppv);
    return CBaseRenderer::QueryInterface(riid, ppv);
}

CRendererInputPin* CVideoReaderFilter::CreateInputPin(HRESULT* phr) { return new (std::nothrow) CVideoReaderPin(this, phr); }

HRESULT CVideoReaderFilter::CheckMediaType(const CMediaType* pmt)
{
    const auto* vih = FormatAs<VIDEOINFOHEADER>(*pmt, FORMAT_VideoInfo);
    if (pmt->majortype != MEDIATYPE_Video || pmt->subtype != MEDIASUBTYPE_RGB24 || !vih) return S_FALSE;
    return vih->bmiHeader.biBitCount == 24 ? S_OK : S_FALSE;
}

HRESULT CVideoReaderFilter::SetMediaType(const CMediaType* pmt)
{
    CAutoLock lock(&m_InterfaceLock);
    m_mtStored = *pmt;
    return S_OK;
}

HRESULT CVideoReaderFilter::DoRenderSample(CMediaSample* sample)
{
    const BYTE* data = sample->Pointer();
    const LONG length = sample->GetActualDataLength();
    HANDLE waits[3] = {m_hAbort, m_hRequest, m_hFreeRun};
    // The lowest signalled index wins, so an abort beats a pending request. The wait comes before
    // the lock, or SetBuffer and the other locked calls would block as long as it lasts.
    if (WaitForMultipleObjects(3, waits, FALSE, INFINITE) == WAIT_OBJECT_0) return S_OK;
    CAutoLock lock(&m_InterfaceLock);
    // A negative length counts as 0 and a long sample is cut: 1000 bytes into a buffer of 900 copy
    // 900. Without a buffer nothing is copied, but the reader is still signalled.
    const DWORD n = m_pBuffer ? std::min<DWORD>(DWORD(std::max<LONG>(length, 0)), m_nBufferSize) : 0;
    if (n) std::memcpy(m_pBuffer, data, n);
    // Stored before the signal, because the reader collects it as soon as it wakes.
    m_nCopied = n;
    SetEvent(m_hNotify);
    return S_OK;
}

HRESULT CVideoReaderFilter::GetMediaType(CMediaType* pmt)
{
    if (!pmt) return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *pmt = m_mtStored;
    return S_OK;
}

HRESULT CVideoReaderFilter::GetSampleSize(DWORD* size)
{
    if (!size) return E_INVALIDARG;
    *size = DWORD(std::max<LONG>(GetAllocatorBufferSize(), 0));
    return S_OK;
}

HRESULT CVideoReaderFilter::SetAbort(BOOL abort)
{
    if (abort) {
        // A request left from before belongs to no read any more.
        ResetEvent(m_hRequest);
        SetEvent(m_hAbort);
    } else {
        ResetEvent(m_hAbort);
    }
    return S_OK;
}

// Requests do not add up: a second one made before the first is served changes nothing.
HRESULT CVideoReaderFilter::RequestFrame()
{
    SetEvent(m_hRequest);
    return S_OK;
}

HRESULT CVideoReaderFilter::SetFreeRun(BOOL freeRun)
{
    if (freeRun)
        SetEvent(m_hFreeRun);
    else
        ResetEvent(m_hFreeRun);
    return S_OK;
}

// The buffer stays the caller's and must outlive its use by the streaming thread.
HRESULT CVideoReaderFilter::SetBuffer(DWORD, DWORD size, BYTE* buffer)
{
    if (size == 0 || !buffer) return E_INVALIDARG;
    CAutoLock lock(&m_InterfaceLock);
    m_pBuffer = buffer;
    m_nBufferSize = size;
    return S_OK;
}

// With reset, reading and clearing are one atomic step, so no length is reported twice.
HRESULT CVideoReaderFilter::GetCopiedLength(BOOL reset, DWORD* length)
{
    if (!length) return E_POINTER;
    *length = reset ? m_nCopied.exchange(0) : m_nCopied.load();
    return S_OK;
}

HRESULT CVideoReaderFilter::SetNotifyEvent(HANDLE event)
{
    CAutoLock lock(&m_InterfaceLock);
    m_hNotify = event;
    return S_OK;
}
