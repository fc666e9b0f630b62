/*
 * Keeps the reference count, times and data length of one buffer. The count starts at zero, and
 * the Release that returns it there hands the sample to its allocator; Reset then wipes the state
 * of the last use and undoes SetPointer.
 */
#include "platform/dshow/MediaSample.h"

#include "platform/dshow/MemAllocator.h"

ULONG CMediaSample::Release()
{
    const ULONG n = --m_cRef;
    // The result comes from n, so no member is read once the owner has the sample back.
    if (n == 0) m_pOwner->ReleaseBuffer(this);
    return n;
}

HRESULT CMediaSample::GetPointer(BYTE** pp) const
{
    if (!pp) return E_POINTER;
    *pp = m_pBuffer;
    return S_OK;
}

HRESULT CMediaSample::SetActualDataLength(LONG n)
{
    if (n < 0 || n > m_cbBuffer) return VFW_E_BUFFER_OVERFLOW;
    m_lActual = n;
    return S_OK;
}

HRESULT CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) const
{
    if (!start || !stop) return E_POINTER;
    if (!m_bStart) return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_tStart;
    // A missing stop becomes start + 1, so a start of 500 gives 500 and 501; the separate success
    // code marks it as made up.
    if (!m_bStop) {
        *stop = m_tStart + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *stop = m_tStop;
    return S_OK;
}

HRESULT CMediaSample::SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop)
{
    m_bStart = start != nullptr;
    // A stop without a start is dropped.
    m_bStop = start && stop;
    m_tStart = start ? *start : 0;
    m_tStop = m_bStop ? *stop : 0;
    return S_OK;
}

HRESULT CMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* stop) const
{
    if (!start || !stop) return E_POINTER;
    if (!m_bMediaStart) return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_mStart;
    *stop = m_bMediaStop ? m_mStop : m_mStart + 1;
    // Unlike GetTime, this returns S_OK for a made-up stop too.
    return S_OK;
}

HRESULT CMediaSample::SetMediaTime(const LONGLONG* start, const LONGLONG* stop)
{
    m_bMediaStart = start != nullptr;
    m_bMediaStop = start && stop;
    m_mStart = start ? *start : 0;
    m_mStop = m_bMediaStop ? *stop : 0;
    return S_OK;
}

void CMediaSample::SetPointer(BYTE* p, LONG size)
{
    m_pBuffer = p;
    m_cbBuffer = size;
    // Lent memory counts as completely filled.
    m_lActual = size;
}

void CMediaSample::Reset()
{
    m_pBuffer = m_pOwnBuffer;
    m_cbBuffer = m_cbOwnBuffer;
    m_bMediaStart = m_bMediaStop = false;
    m_mStart = m_mStop = 0;
    m_lActual = 0;
    m_bStart = m_bStop = false;
    m_tStart = m_tStop = 0;
    m_bSync = m_bDiscontinuity = FALSE;
}
