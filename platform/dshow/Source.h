#pragma once
// Push source filters. A source derives from CSource and creates its pins, each a
// CSourceStream made with `this` (the pin adds itself to the filter, which deletes
// its pins). The pin implements GetMediaType/CheckMediaType, DecideBufferSize and
// FillBuffer; its own thread, started when the graph pauses, loops: get a buffer,
// FillBuffer (S_OK: deliver it; S_FALSE: end of stream; failure: end of stream
// and EC_ERRORABORT), until the stream ends or the graph stops.
#include <vector>

#include "platform/dshow/BaseFilter.h"

class CSourceStream;

class CSource : public CBaseFilter {
public:
    CSource(const CString& name, const CLSID& clsid);
    ~CSource() override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    HRESULT AddPin(CSourceStream* pin);
    CCritSec* pStateLock() { return &m_cStateLock; }

protected:
    CCritSec m_cStateLock;
    std::vector<CSourceStream*> m_paStreams;
};
