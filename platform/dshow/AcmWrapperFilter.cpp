/*
 * Passes PCM from the input pin through an ACM stream to the output pin. The input type is stored
 * first; setting the output type then opens the stream between the two. While streaming, Receive
 * hands each sample to Convert, which delivers at most one output buffer, and EndOfStream sends
 * the flush through the same path. Both take m_csReceive, which guards the start flag and the
 * sample count during conversion.
 */
#include "platform/dshow/AcmWrapperFilter.h"

#include <algorithm>
#include <cstring>

#include "platform/acm/AcmStream.h"
#include "platform/dshow/FFmpegTypes.h"
#include "platform/dshow/WriterClsids.h"

namespace {
const WAVEFORMATEX* PcmOf(const CMediaType& mt)
{
    const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(mt, FORMAT_WaveFormatEx);
    return mt.majortype == MEDIATYPE_Audio && wf && CAcmStream::IsConvertiblePcm(*wf) ? wf : nullptr;
}

void SetPcmType(CMediaType* mt, const WAVEFORMATEX& wf)
{
    *mt = RawAudioType(wf.wBitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, int(wf.nSamplesPerSec),
                       wf.nChannels);
}
}  // namespace

CAcmWrapperFilter::CAcmWrapperFilter() : CTransformFilter("ACM Wrapper", CLSID_ACMWrapper) {}

CAcmWrapperFilter::~CAcmWrapperFilter() { CloseStream(); }

CBaseFilter* CAcmWrapperFilter::Create() { return new CAcmWrapperFilter; }

void CAcmWrapperFilter::CloseStream()
{
    if (m_has) acmStreamClose(m_has, 0);
    m_has = nullptr;
}

HRESULT CAcmWrapperFilter::CheckInputType(const CMediaType* in) { return PcmOf(*in) ? S_OK : S_FALSE; }

HRESULT CAcmWrapperFilter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    return PcmOf(*in) && PcmOf(*out) ? S_OK : S_FALSE;
}

HRESULT CAcmWrapperFilter::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    // Both offers need a PCM type on the input pin, as the first one copies it.
    const WAVEFORMATEX* in = PcmOf(m_pInput->CurrentMediaType());
    if (!in) return E_UNEXPECTED;
    if (iPosition == 0) SetPcmType(out, *in);
    else if (iPosition == 1) SetPcmType(out, PcmFormat(48000, 2, 16));
    else return VFW_S_NO_MORE_ITEMS;
    return S_OK;
}

HRESULT CAcmWrapperFilter::SetMediaType(PIN_DIRECTION dir, const CMediaType* pmt)
{
    const WAVEFORMATEX* wf = PcmOf(*pmt);
    if (!wf) return VFW_E_TYPE_NOT_ACCEPTED;
    if (dir == PINDIR_INPUT) {
        m_in = *wf;
        return S_OK;
    }
    // An input type change merely stores the format; a stream already open keeps its old one until
    // the output type is set again.
    CloseStream();
    m_out = *wf;
    return acmStreamOpen(&m_has, nullptr, &m_in, &m_out, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) ==
                   MMSYSERR_NOERROR
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAcmWrapperFilter::BreakConnect(PIN_DIRECTION dir)
{
    // The stream belongs to the output type, so losing the input alone does not close it.
    if (dir == PINDIR_OUTPUT) CloseStream();
    return S_OK;
}

HRESULT CAcmWrapperFilter::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES in;
    if (!m_has || !m_pInput->Allocator() || FAILED(m_pInput->Allocator()->GetProperties(&in))) return E_UNEXPECTED;
    // One input buffer's share and what the resampler held back from the one before.
    DWORD out = 0;
    acmStreamSize(m_has, DWORD(in.cbBuffer), &out, ACM_STREAMSIZEF_SOURCE);
    // For 4096 bytes of 16-bit stereo from 44100 to 48000 Hz, 1115 samples or 4460 bytes are due;
    // the margin of 4096 samples adds 16384, giving 20844.
    return DecideOneBuffer(alloc, request, LONG(out + 4096u * m_out.nBlockAlign));
}

HRESULT CAcmWrapperFilter::StartStreaming()
{
    // The flag makes the first block discard whatever an earlier run left in the filter or the
    // queue.
    m_bStart = true;
    m_nSamplesOut = 0;
    return m_has ? S_OK : E_UNEXPECTED;
}

HRESULT CAcmWrapperFilter::Convert(const BYTE* data, DWORD size, DWORD flags)
{
    CMediaSample* raw = nullptr;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&raw, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    CComPtr<CMediaSample> out;
    out.Attach(raw);
    // The header takes a writable source pointer, so the stream works on a copy of the input.
    m_source.assign(data, data + size);
    ACMSTREAMHEADER h;
    h.pbSrc = m_source.data();
    h.cbSrcLength = size;
    h.pbDst = out->Pointer();
    h.cbDstLength = DWORD(out->GetSize());
    if (m_bStart) flags |= ACM_STREAMCONVERTF_START;
    m_bStart = false;
    if (acmStreamPrepareHeader(m_has, &h, 0) != MMSYSERR_NOERROR) return E_FAIL;
    const MMRESULT converted = acmStreamConvert(m_has, &h, flags);
    acmStreamUnprepareHeader(m_has, &h, 0);
    if (converted != MMSYSERR_NOERROR) return E_FAIL;
    // The resampler may have nothing ready yet; the unused buffer is then released without a
    // delivery.
    if (h.cbDstLengthUsed == 0) return S_OK;
    out->SetActualDataLength(LONG(h.cbDstLengthUsed));
    const int64_t samples = h.cbDstLengthUsed / m_out.nBlockAlign;
    // Times come from the running count, not from the input's stamps, so neighbouring samples
    // share a boundary and rounding does not add up: at 48000 Hz two buffers of 1024 samples end
    // at 213333 and 426666.
    REFERENCE_TIME start = m_nSamplesOut * UNITS / m_out.nSamplesPerSec;
    m_nSamplesOut += samples;
    REFERENCE_TIME stop = m_nSamplesOut * UNITS / m_out.nSamplesPerSec;
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    return m_pOutput->Deliver(out);
}

HRESULT CAcmWrapperFilter::Receive(CMediaSample* in)
{
    CAutoLock lock(&m_csReceive);
    const HRESULT hr = Convert(in->Pointer(), DWORD(in->GetActualDataLength()), 0);
    if (FAILED(hr)) NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}

HRESULT CAcmWrapperFilter::EndOfStream()
{
    {
        CAutoLock lock(&m_csReceive);
        // Nothing needs flushing if no block was converted. The end of the stream is passed on
        // whatever the flush returns, after the lock is released.
        if (m_has && !m_bStart) Convert(nullptr, 0, ACM_STREAMCONVERTF_END);
    }
    return CTransformFilter::EndOfStream();
}
