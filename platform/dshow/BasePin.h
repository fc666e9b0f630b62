#pragma once
// Pins: the ends of a connection. A pin belongs to its filter, shares the filter's
// reference count and its lock. An output pin connects to an input pin on a media
// type that both accept: CheckMediaType says which types a pin takes, GetMediaType
// lists the ones it proposes (position 0, 1, ... until VFW_S_NO_MORE_ITEMS), and
// SetMediaType/CompleteConnect/BreakConnect hook the connection's steps.
#include "platform/dshow/MediaType.h"
#include "platform/framework/String.h"
#include "platform/win/CritSec.h"

class CBaseFilter;

class CBasePin : public CUnknown {
public:
    CBasePin(CBaseFilter* filter, CCritSec* lock, const CString& name, PIN_DIRECTION dir);
    ~CBasePin() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pmt);
    virtual HRESULT SetMediaType(const CMediaType* pmt);
    virtual HRESULT CheckConnect(CBasePin* peer);
    virtual HRESULT CompleteConnect(CBasePin* receivePin);
    virtual HRESULT BreakConnect();

    // Output side: connects to `receivePin` on `pmt` (a partial type narrows the choice;
    // null: any), trying this pin's types first, then the receiving pin's.
    virtual HRESULT Connect(CBasePin* receivePin, const AM_MEDIA_TYPE* pmt);
    // Input side: takes a connection from `connector` on the complete type `pmt`.
    virtual HRESULT ReceiveConnection(CBasePin* connector, const AM_MEDIA_TYPE* pmt);
    // Drops this end of the connection (the graph disconnects both ends).
    virtual HRESULT Disconnect();

    // Streaming starts (filter leaves Stopped) and stops.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }
    // End of stream and flushing travel downstream, into input pins.
    virtual HRESULT EndOfStream() { return E_UNEXPECTED; }
    virtual HRESULT BeginFlush() { return E_UNEXPECTED; }
    virtual HRESULT EndFlush() { return E_UNEXPECTED; }
    // A new stretch of the stream follows (after a seek): samples stamped before
    // `tStart` only lead up to it and are not shown or heard.
    virtual HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate);

    BOOL IsConnected() const { return m_Connected != nullptr; }
    CBasePin* GetConnected() const { return m_Connected; }
    HRESULT ConnectedTo(CBasePin** pp) const;
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* pmt) const;
    const CMediaType& CurrentMediaType() const { return m_mt; }
    REFERENCE_TIME SegmentStart() const { return m_tStart; }
    REFERENCE_TIME SegmentStop() const { return m_tStop; }
    PIN_DIRECTION Direction() const { return m_dir; }
    const CString& Name() const { return m_name; }
    CBaseFilter* Filter() const { return m_pFilter; }
    BOOL IsStopped() const;

protected:
    HRESULT AttemptConnection(CBasePin* receivePin, const CMediaType& mt);
    HRESULT TryMediaTypes(CBasePin* receivePin, const AM_MEDIA_TYPE* partial, CBasePin* proposer);

    CBaseFilter* m_pFilter;
    CCritSec* m_pLock;
    CString m_name;
    PIN_DIRECTION m_dir;
    CBasePin* m_Connected = nullptr;
    CMediaType m_mt;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tStop = INT64_MAX;
    double m_dRate = 1.0;
};

// The spec-level names of the two object kinds the graph deals in.
using IPin = CBasePin;

// Whether `mt` matches the partial type `partial`: every field it names is equal.
bool MatchesPartialType(const AM_MEDIA_TYPE& mt, const AM_MEDIA_TYPE* partial);
