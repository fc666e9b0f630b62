/*
 * Makes and breaks the connection between two pins and supplies the default hooks that derived
 * pins override. Connect picks candidate media types and hands each to AttemptConnection, which
 * sets up its own end and then calls ReceiveConnection on the peer to set up the other. When the
 * peer or CompleteConnect refuses, m_Connected and m_mt are cleared again, so the next candidate
 * starts from an unconnected pin. Connect, ReceiveConnection and Disconnect hold the pin's lock
 * and refuse unless the owning filter is stopped.
 */
#include "platform/dshow/BasePin.h"

#include "platform/dshow/BaseFilter.h"

CBasePin::CBasePin(CBaseFilter* filter, CCritSec* lock, const CString& name, PIN_DIRECTION dir)
    : m_pFilter(filter), m_pLock(lock), m_name(name), m_dir(dir)
{
}

CBasePin::~CBasePin() = default;

HRESULT CBasePin::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IPin) return GetInterface(static_cast<CBasePin*>(this), ppv);
    return CUnknown::QueryInterface(riid, ppv);
}

// A reference to a pin counts on its filter, so holding one pin keeps the whole filter alive.
ULONG CBasePin::AddRef() { return m_pFilter->AddRef(); }
ULONG CBasePin::Release() { return m_pFilter->Release(); }

// Proposes nothing by default, so Connect falls through to the peer's list.
HRESULT CBasePin::GetMediaType(int iPosition, CMediaType*) { return iPosition < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS; }

HRESULT CBasePin::SetMediaType(const CMediaType* pmt)
{
    m_mt = *pmt;
    return S_OK;
}

HRESULT CBasePin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate)
{
    m_tStart = tStart;
    m_tStop = tStop;
    m_dRate = rate;
    return S_OK;
}

HRESULT CBasePin::CheckConnect(CBasePin* peer) { return peer->Direction() == m_dir ? VFW_E_CANNOT_CONNECT : S_OK; }
HRESULT CBasePin::CompleteConnect(CBasePin*) { return S_OK; }
HRESULT CBasePin::BreakConnect() { return S_OK; }

BOOL CBasePin::IsStopped() const { return m_pFilter->State() == State_Stopped ? TRUE : FALSE; }

HRESULT CBasePin::ConnectedTo(CBasePin** pp) const
{
    if (!pp) return E_POINTER;
    *pp = m_Connected;
    // The out pointer is already null here; on success the caller owes a Release.
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

HRESULT CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt) const
{
    if (!pmt) return E_POINTER;
    CAutoLock lock(m_pLock);
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    static_cast<CMediaType&>(*pmt) = m_mt;
    return S_OK;
}

bool MatchesPartialType(const AM_MEDIA_TYPE& mt, const AM_MEDIA_TYPE* partial)
{
    if (!partial) return true;
    // GUID_NULL is a wildcard: a partial type that sets only majortype matches every subtype and
    // format under it.
    if (partial->majortype != GUID_NULL && partial->majortype != mt.majortype) return false;
    if (partial->subtype != GUID_NULL && partial->subtype != mt.subtype) return false;
    if (partial->formattype != GUID_NULL && partial->formattype != mt.formattype) return false;
    return true;
}

static bool IsCompleteType(const AM_MEDIA_TYPE* pmt)
{
    return pmt && pmt->majortype != GUID_NULL && pmt->subtype != GUID_NULL && pmt->formattype != GUID_NULL;
}

HRESULT CBasePin::Connect(CBasePin* receivePin, const AM_MEDIA_TYPE* pmt)
{
    if (!receivePin) return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected) return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped()) return VFW_E_WRONG_STATE;
    // A complete type is tried alone, with no fallback to either pin's proposals.
    if (IsCompleteType(pmt)) return AttemptConnection(receivePin, CMediaType(*pmt));
    HRESULT hr = TryMediaTypes(receivePin, pmt, this);
    if (SUCCEEDED(hr)) return hr;
    hr = TryMediaTypes(receivePin, pmt, receivePin);
    return SUCCEEDED(hr) ? hr : VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT CBasePin::TryMediaTypes(CBasePin* receivePin, const AM_MEDIA_TYPE* partial, CBasePin* proposer)
{
    // A refused type only moves the loop on: if 0 and 1 are refused and 2 is taken, it returns at
    // i = 2. The proposer has to report the end of its list, since nothing else bounds the loop.
    for (int i = 0;; ++i) {
        CMediaType mt;
        const HRESULT hr = proposer->GetMediaType(i, &mt);
        if (hr != S_OK) return hr == VFW_S_NO_MORE_ITEMS || FAILED(hr) ? VFW_E_NO_ACCEPTABLE_TYPES : hr;
        if (!MatchesPartialType(mt, partial)) continue;
        if (SUCCEEDED(AttemptConnection(receivePin, mt))) return S_OK;
    }
}

HRESULT CBasePin::AttemptConnection(CBasePin* receivePin, const CMediaType& mt)
{
    HRESULT hr = CheckConnect(receivePin);
    if (FAILED(hr)) return hr;
    // Only S_OK accepts; S_FALSE is a refusal although SUCCEEDED would pass it.
    if (CheckMediaType(&mt) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    hr = SetMediaType(&mt);
    if (FAILED(hr)) return hr;
    // Set before the peer is asked, so the hooks that follow can find it through m_Connected.
    m_Connected = receivePin;
    hr = receivePin->ReceiveConnection(this, &mt);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(receivePin);
        if (SUCCEEDED(hr)) return S_OK;
        // The peer has already committed its end, so that is undone before this one.
        receivePin->Disconnect();
    }
    // Also runs when the peer refused and CompleteConnect was not reached, so overrides must cope
    // with a half-made connection.
    BreakConnect();
    m_Connected = nullptr;
    m_mt = CMediaType();
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CBasePin::ReceiveConnection(CBasePin* connector, const AM_MEDIA_TYPE* pmt)
{
    if (!connector || !pmt) return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected) return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped()) return VFW_E_WRONG_STATE;
    HRESULT hr = CheckConnect(connector);
    if (FAILED(hr)) return hr;
    const CMediaType mt(*pmt);
    if (CheckMediaType(&mt) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    hr = SetMediaType(&mt);
    if (SUCCEEDED(hr)) {
        m_Connected = connector;
        hr = CompleteConnect(connector);
        if (SUCCEEDED(hr)) return S_OK;
    }
    // After a failed SetMediaType this runs with m_Connected still null.
    BreakConnect();
    m_Connected = nullptr;
    m_mt = CMediaType();
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CBasePin::Disconnect()
{
    CAutoLock lock(m_pLock);
    if (!IsStopped()) return VFW_E_WRONG_STATE;
    if (!m_Connected) return S_FALSE;
    // Called while the peer and type are still recorded, so an override can use them.
    BreakConnect();
    m_Connected = nullptr;
    m_mt = CMediaType();
    return S_OK;
}
