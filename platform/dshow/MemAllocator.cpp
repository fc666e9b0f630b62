/*
 * Lends a set of sample buffers to a sender and takes them back once they are used. Commit builds
 * the samples, GetBuffer moves one from m_free to the caller, and ReleaseBuffer puts it back and
 * wakes the waiters. m_lock guards the state they share, and m_nOut counts the samples out, which
 * blocks resizing until they return.
 */
#include "platform/dshow/MemAllocator.h"

#include <new>

CMemAllocator::~CMemAllocator() = default;

HRESULT CMemAllocator::SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_lock);
    // Decommit does not call samples back, so some may still be out; their memory must not be
    // resized away.
    if (m_bCommitted || m_nOut > 0) return VFW_E_WRONG_STATE;
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cBuffers > 64) return E_INVALIDARG;
    // Zero passes the check and becomes one, so a request for 0 buffers of 0 bytes is granted as 1
    // of 1.
    m_props.cBuffers = request->cBuffers > 0 ? request->cBuffers : 1;
    m_props.cbBuffer = request->cbBuffer > 0 ? request->cbBuffer : 1;
    m_props.cbAlign = 1;
    m_props.cbPrefix = 0;
    *actual = m_props;
    return S_OK;
}

HRESULT CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* props) const
{
    if (!props) return E_POINTER;
    std::lock_guard<std::mutex> lock(m_lock);
    *props = m_props;
    return S_OK;
}

HRESULT CMemAllocator::Commit()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_bCommitted) return S_OK;
    if (m_props.cBuffers <= 0) return VFW_E_NO_ALLOCATOR;
    // Buffers are made once for the sizes set and kept across commits.
    if (m_samples.size() != size_t(m_props.cBuffers) ||
        (!m_samples.empty() && m_samples.front()->GetSize() != m_props.cbBuffer)) {
        if (m_nOut > 0) return VFW_E_WRONG_STATE;
        // m_free points into m_samples, and the samples point into m_buffers, so the users go
        // before what they use.
        m_free.clear();
        m_samples.clear();
        m_buffers.clear();
        for (LONG i = 0; i < m_props.cBuffers; ++i) {
            auto buffer = std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size_t(m_props.cbBuffer)]);
            auto sample = std::unique_ptr<CMediaSample>(new (std::nothrow) CMediaSample(this, buffer.get(), m_props.cbBuffer));
            if (!buffer || !sample) {
                m_free.clear();
                m_samples.clear();
                m_buffers.clear();
                return E_OUTOFMEMORY;
            }
            // The raw pointer is taken before the move empties the unique_ptr.
            m_free.push_back(sample.get());
            m_samples.push_back(std::move(sample));
            m_buffers.push_back(std::move(buffer));
        }
    }
    m_bCommitted = true;
    return S_OK;
}

HRESULT CMemAllocator::Decommit()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bCommitted = false;
    }
    m_freed.notify_all();
    return S_OK;
}

BOOL CMemAllocator::IsCommitted() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bCommitted ? TRUE : FALSE;
}

HRESULT CMemAllocator::GetBuffer(CMediaSample** pp, REFERENCE_TIME*, REFERENCE_TIME*, DWORD)
{
    if (!pp) return E_POINTER;
    *pp = nullptr;
    std::unique_lock<std::mutex> lock(m_lock);
    m_freed.wait(lock, [&] { return !m_bCommitted || !m_free.empty(); });
    // Decommit ends the wait too, perhaps with m_free empty, so this test must come before back().
    if (!m_bCommitted) return VFW_E_NOT_COMMITTED;
    CMediaSample* s = m_free.back();
    m_free.pop_back();
    ++m_nOut;
    // A sample out keeps its allocator alive.
    AddRef();
    s->Reset();
    s->AddRef();
    *pp = s;
    return S_OK;
}

void CMemAllocator::ReleaseBuffer(CMediaSample* s)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_free.push_back(s);
        --m_nOut;
    }
    m_freed.notify_all();
    // Gives up the reference GetBuffer took. It may be the last and destroy m_lock with the
    // allocator, so it comes after the unlock and the notify.
    Release();
}

HRESULT DecideOneBuffer(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request, LONG size)
{
    request->cBuffers = 1;
    request->cbBuffer = size;
    ALLOCATOR_PROPERTIES actual;
    const HRESULT hr = alloc->SetProperties(request, &actual);
    if (FAILED(hr)) return hr;
    return actual.cbBuffer < size ? E_FAIL : S_OK;
}
