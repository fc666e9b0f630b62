#pragma once
// One buffer of media data with its times and flags. Samples belong to an
// allocator: the last Release hands the buffer back to it instead of freeing it.
#include <atomic>

#include "platform/dshow/DShowTypes.h"

class CMemAllocator;

class CMediaSample {
public:
    CMediaSample(CMemAllocator* owner, BYTE* buffer, LONG size) : m_pOwner(owner), m_pBuffer(buffer), m_cbBuffer(size) {}
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;

    ULONG AddRef() { return ++m_cRef; }
    ULONG Release();

    HRESULT GetPointer(BYTE** pp) const;
    BYTE* Pointer() const { return m_pBuffer; }
    LONG GetSize() const { return m_cbBuffer; }
    LONG GetActualDataLength() const { return m_lActual; }
    HRESULT SetActualDataLength(LONG n);

    // S_OK with both times, VFW_S_NO_STOP_TIME with only the start, else VFW_E_SAMPLE_TIME_NOT_SET.
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) const;
    // Null start clears the times.
    HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop);
    // Media times: for a compressed stream, the decoding time stamp (start only).
    HRESULT GetMediaTime(LONGLONG* start, LONGLONG* stop) const;
    HRESULT SetMediaTime(const LONGLONG* start, const LONGLONG* stop);
    BOOL IsSyncPoint() const { return m_bSync; }
    void SetSyncPoint(BOOL b) { m_bSync = b; }
    BOOL IsDiscontinuity() const { return m_bDiscontinuity; }
    void SetDiscontinuity(BOOL b) { m_bDiscontinuity = b; }

    // Lends the sample outside memory for one delivery (the data is not copied);
    // the allocator's own buffer comes back when the sample is handed out again.
    void SetPointer(BYTE* p, LONG size);

    // Back to a fresh state when the allocator hands the sample out again.
    void Reset();

private:
    friend class CMemAllocator;
    std::atomic<ULONG> m_cRef{0};
    CMemAllocator* m_pOwner;
    BYTE* m_pBuffer;
    LONG m_cbBuffer;
    BYTE* const m_pOwnBuffer = m_pBuffer;
    const LONG m_cbOwnBuffer = m_cbBuffer;
    bool m_bMediaStart = false, m_bMediaStop = false;
    LONGLONG m_mStart = 0, m_mStop = 0;
    LONG m_lActual = 0;
    bool m_bStart = false, m_bStop = false;
    REFERENCE_TIME m_tStart = 0, m_tStop = 0;
    BOOL m_bSync = FALSE, m_bDiscontinuity = FALSE;
};

constexpr HRESULT VFW_S_NO_STOP_TIME = 0x00040270;
