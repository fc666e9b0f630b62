/*
 * Ends the chain of QueryInterface overrides and keeps the count whose fall to zero deletes the
 * object.
 */
#include "platform/dshow/Unknown.h"

HRESULT CUnknown::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown) return GetInterface(static_cast<IUnknown*>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CUnknown::AddRef() { return ++m_cRef; }

ULONG CUnknown::Release()
{
    // Kept in a local because m_cRef is gone after the delete.
    const ULONG n = --m_cRef;
    if (n == 0) delete this;
    return n;
}
