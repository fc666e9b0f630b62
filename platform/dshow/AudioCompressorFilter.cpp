/*
 * Adapts CAudioEncoder to the hooks of CCompressorFilter. OpenEncoder creates the encoder from the
 * input type and notes its rates, GetMediaType turns the encoder's wave format into the output
 * type, and Encode and FinishEncoder pass data and sink straight through. An encoder must be open
 * before an output type can be offered.
 */
#include "platform/dshow/AudioCompressorFilter.h"

#include <algorithm>
#include <cstring>

CAudioCompressorFilter::CAudioCompressorFilter(const CompressorEntry& entry, const CLSID& clsid)
    : CCompressorFilter(entry, clsid)
{
}

CAudioCompressorFilter::~CAudioCompressorFilter() = default;

CBaseFilter* CreateAudioCompressor(const CompressorEntry& entry, const CLSID& clsid)
{
    return new CAudioCompressorFilter(entry, clsid);
}

std::unique_ptr<CAudioEncoder> CAudioCompressorFilter::Open(const CMediaType& input) const
{
    const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(input, FORMAT_WaveFormatEx);
    if (input.majortype != MEDIATYPE_Audio || !wf || wf->wFormatTag != WAVE_FORMAT_PCM) return nullptr;
    return CAudioEncoder::Open(m_entry, *wf, nullptr);
}

// Opens a complete encoder and discards it, so a type is accepted exactly when a later open with
// it can be expected to work.
HRESULT CAudioCompressorFilter::CheckInputType(const CMediaType* in) { return Open(*in) ? S_OK : S_FALSE; }

bool CAudioCompressorFilter::OpenEncoder(const CMediaType& input)
{
    m_encoder = Open(input);
    if (!m_encoder) return false;
    // Open has accepted this format, so the pointer cannot be null here.
    const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(input, FORMAT_WaveFormatEx);
    m_nSamplesPerSec = wf->nSamplesPerSec;
    m_nAvgBytesPerSec = wf->nAvgBytesPerSec;
    return true;
}

void CAudioCompressorFilter::CloseEncoder() { m_encoder.reset(); }

HRESULT CAudioCompressorFilter::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    if (!m_encoder) return E_UNEXPECTED;
    const std::vector<BYTE>& format = m_encoder->GetFormat();
    // The format tag is the first field of the wave format, and the subtype is derived from it.
    WORD tag;
    std::memcpy(&tag, format.data(), sizeof tag);
    out->SetType(&MEDIATYPE_Audio);
    const GUID subtype = FourCCSubtype(tag);
    out->SetSubtype(&subtype);
    out->SetFormatType(&FORMAT_WaveFormatEx);
    out->SetVariableSize();
    return out->SetFormat(format.data(), ULONG(format.size())) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAudioCompressorFilter::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    // A packet holds at most a codec frame: well under a second of PCM.
    return DecideOneBuffer(alloc, request, LONG(std::max<DWORD>(m_nAvgBytesPerSec, 1u << 16)));
}

bool CAudioCompressorFilter::Encode(const BYTE* data, LONG size, const PacketSink& sink)
{
    return m_encoder && size >= 0 && m_encoder->Encode(data, size_t(size), sink);
}

bool CAudioCompressorFilter::FinishEncoder(const PacketSink& sink) { return m_encoder && m_encoder->Finish(sink); }

double CAudioCompressorFilter::UnitsPerPosition() const
{
    // Positions count samples, so one lasts 208.33 units of 100 ns at 48000 Hz. The result is zero
    // until an encoder has been opened.
    return m_nSamplesPerSec ? 10000000.0 / double(m_nSamplesPerSec) : 0.0;
}
