#include "platform/dshow/Source.h"

#include "platform/dshow/SourceStream.h"

CSource::CSource(const CString& name, const CLSID& clsid) : CBaseFilter(name, &m_cStateLock, clsid) {}

CSource::~CSource()
{
    // Pins are members of no one else; they go with the filter.
    for (CSourceStream* p : m_paStreams) delete p;
}

int CSource::GetPinCount() { return int(m_paStreams.size()); }

CBasePin* CSource::GetPin(int n) { return n >= 0 && n < GetPinCount() ? m_paStreams[size_t(n)] : nullptr; }

HRESULT CSource::AddPin(CSourceStream* pin)
{
    CAutoLock lock(&m_cStateLock);
    m_paStreams.push_back(pin);
    return S_OK;
}
