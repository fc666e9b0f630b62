/*
 * Runs input samples through an encoder that derived classes supply and sends its packets on as
 * output samples. The encoder opens when the input type is set, because CheckTransform needs the
 * output type that depends on it. Receive and EndOfStream take the same lock, so encoding and
 * draining do not overlap.
 */
#include "platform/dshow/CompressorFilter.h"

#include <cstring>

CCompressorFilter::CCompressorFilter(const CompressorEntry& entry, const CLSID& clsid)
    : CTransformFilter(entry.friendlyName, clsid), m_entry(entry)
{
}

HRESULT CCompressorFilter::CheckTransform(const CMediaType*, const CMediaType* out)
{
    CMediaType mine;
    if (GetMediaType(0, &mine) != S_OK) return S_FALSE;
    return out->majortype == mine.majortype && out->subtype == mine.subtype && out->formattype == mine.formattype
               ? S_OK
               : S_FALSE;
}

HRESULT CCompressorFilter::SetMediaType(PIN_DIRECTION dir, const CMediaType* pmt)
{
    if (dir != PINDIR_INPUT) return S_OK;
    m_bUsed = false;
    return OpenEncoder(*pmt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CCompressorFilter::BreakConnect(PIN_DIRECTION dir)
{
    if (dir == PINDIR_INPUT) CloseEncoder();
    return S_OK;
}

HRESULT CCompressorFilter::StartStreaming()
{
    if (!m_pInput->IsConnected()) return VFW_E_NOT_CONNECTED;
    // The first start after connecting uses the encoder SetMediaType opened. Later starts open it
    // again, since a drained encoder takes no more input.
    if (m_bUsed && !OpenEncoder(m_pInput->CurrentMediaType())) return E_FAIL;
    m_bUsed = true;
    return S_OK;
}

HRESULT CCompressorFilter::Fail()
{
    NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    return E_FAIL;
}

bool CCompressorFilter::DeliverPacket(const EncodedPacket& packet)
{
    CMediaSample* raw = nullptr;
    if (FAILED(m_pOutput->GetDeliveryBuffer(&raw, nullptr, nullptr, 0))) return false;
    CComPtr<CMediaSample> out;
    // Attach takes over the reference from GetDeliveryBuffer, so the early return below also
    // releases the sample.
    out.Attach(raw);
    if (packet.size > out->GetSize()) return false;
    std::memcpy(out->Pointer(), packet.data, size_t(packet.size));
    out->SetActualDataLength(packet.size);
    // Both times come from the position, not from a running sum, so rounding does not build up. At
    // 400000 units per frame, position 3 with duration 1 runs from 1200000 to 1600000.
    REFERENCE_TIME start = REFERENCE_TIME(double(packet.position) * UnitsPerPosition());
    REFERENCE_TIME stop = REFERENCE_TIME(double(packet.position + packet.duration) * UnitsPerPosition());
    out->SetTime(&start, &stop);
    out->SetSyncPoint(packet.keyFrame);
    return m_pOutput->Deliver(out) == S_OK;
}

HRESULT CCompressorFilter::Receive(CMediaSample* in)
{
    CAutoLock lock(&m_csReceive);
    const PacketSink sink = [this](const EncodedPacket& p) { return DeliverPacket(p); };
    return Encode(in->Pointer(), in->GetActualDataLength(), sink) ? S_OK : Fail();
}

HRESULT CCompressorFilter::EndOfStream()
{
    {
        // The encoder's remaining packets must leave before the base class passes the end on,
        // which happens even when draining fails.
        CAutoLock lock(&m_csReceive);
        const PacketSink sink = [this](const EncodedPacket& p) { return DeliverPacket(p); };
        if (!FinishEncoder(sink)) Fail();
    }
    return CTransformFilter::EndOfStream();
}
