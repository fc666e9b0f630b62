#pragma once
// The component base of the media layer: interfaces found by identifier and objects
// kept alive by reference counts. An interface is an abstract class deriving
// virtually from IUnknown; an object derives from CUnknown and the interfaces it
// offers, and overrides QueryInterface to answer for them before asking its base:
//
//     HRESULT QueryInterface(REFIID riid, void** ppv) override {
//         if (riid == IID_IVideoReader) return GetInterface(static_cast<IVideoReader*>(this), ppv);
//         return CBaseRenderer::QueryInterface(riid, ppv);
//     }
#include <atomic>

#include "platform/win/Guid.h"
#include "platform/win/HResult.h"

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Hands out `p` through `ppv` with a new reference.
template <class I>
HRESULT GetInterface(I* p, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = p;
    p->AddRef();
    return S_OK;
}

// Reference-counted object; made with a count of 0, the first holder adds the first
// reference, the last Release deletes it.
class CUnknown : public virtual IUnknown {
public:
    CUnknown() = default;
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

protected:
    ~CUnknown() override = default;

private:
    std::atomic<ULONG> m_cRef{0};
};

// Holder of one reference.
template <class T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    CComPtr(const CComPtr& o) : CComPtr(o.m_p) {}
    CComPtr(CComPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~CComPtr() { Release(); }
    CComPtr& operator=(const CComPtr& o) { CComPtr(o).Swap(*this); return *this; }
    CComPtr& operator=(CComPtr&& o) noexcept { CComPtr(std::move(o)).Swap(*this); return *this; }
    CComPtr& operator=(T* p) { CComPtr(p).Swap(*this); return *this; }

    void Release() { if (m_p) { T* p = m_p; m_p = nullptr; p->Release(); } }
    // Takes over a reference that the caller already owns (as QueryInterface hands out).
    void Attach(T* p) { Release(); m_p = p; }
    T* Detach() { T* p = m_p; m_p = nullptr; return p; }
    // For out parameters that hand over a reference; the old one is released first.
    T** operator&() { Release(); return &m_p; }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    operator T*() const { return m_p; }
    void Swap(CComPtr& o) noexcept { T* p = m_p; m_p = o.m_p; o.m_p = p; }

    // The interface `riid` of `from`, or null.
    template <class U>
    static CComPtr Query(U* from, REFIID riid)
    {
        CComPtr r;
        void* pv = nullptr;
        if (from && SUCCEEDED(from->QueryInterface(riid, &pv))) r.m_p = static_cast<T*>(pv);
        return r;
    }

private:
    T* m_p = nullptr;
};
