#pragma once
// The buffers of one connection. The input pin owns it, the output pin sizes it in
// its DecideBufferSize (SetProperties), commits it when streaming starts and
// takes samples with GetBuffer, which waits while every buffer is in use (one
// buffer: the next sample waits until downstream released the last). Decommit
// releases the waiters with VFW_E_NOT_COMMITTED.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dshow/MediaSample.h"
#include "platform/dshow/Unknown.h"

class CMemAllocator : public CUnknown {
public:
    CMemAllocator() = default;

    // Grants what was asked (at least one buffer, at least one byte); fails while committed.
    HRESULT SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual);
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* props) const;
    HRESULT Commit();
    HRESULT Decommit();
    BOOL IsCommitted() const;
    // A free sample with a new reference, times unset; waits for one while committed.
    HRESULT GetBuffer(CMediaSample** pp, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);

private:
    friend class CMediaSample;
    ~CMemAllocator() override;
    void ReleaseBuffer(CMediaSample* s);

    mutable std::mutex m_lock;
    std::condition_variable m_freed;
    ALLOCATOR_PROPERTIES m_props;
    bool m_bCommitted = false;
    int m_nOut = 0;
    std::vector<std::unique_ptr<BYTE[]>> m_buffers;
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    std::vector<CMediaSample*> m_free;
};

// What most pins decide: one buffer of `size` bytes; E_FAIL when fewer are granted.
HRESULT DecideOneBuffer(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request, LONG size);
