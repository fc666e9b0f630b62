/*
 * Implements the stream calls of the Audio Compression Manager for PCM on both sides, on top of
 * CAcmStream. The handle is the CAcmStream object itself. The functions here check handles, flags
 * and header state, then leave sizes and conversion to the stream. A header is prepared, converted
 * any number of times and unprepared, with its state kept in fdwStatus and dwReservedDriver.
 */
#include "platform/acm/Acm.h"

#include "platform/acm/AcmStream.h"

namespace {
// The non-realtime flag is accepted, but nothing here acts on it.
constexpr DWORD kOpenFlags = ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_NONREALTIME;
constexpr DWORD kConvertFlags = ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END;

bool IsHeader(const ACMSTREAMHEADER* pash) { return pash && pash->cbStruct >= sizeof(ACMSTREAMHEADER); }
}  // namespace

MMRESULT acmStreamOpen(LPHACMSTREAM phas, HACMDRIVER had, const WAVEFORMATEX* pwfxSrc,
                       const WAVEFORMATEX* pwfxDst, WAVEFILTER* pwfltr, DWORD_PTR dwCallback,
                       DWORD_PTR dwInstance, DWORD fdwOpen)
{
    (void)dwInstance;
    if (fdwOpen & ~kOpenFlags) return MMSYSERR_INVALFLAG;
    // A chosen driver, a filter or a callback is refused.
    if (!pwfxSrc || !pwfxDst || had || pwfltr || dwCallback) return MMSYSERR_INVALPARAM;
    const bool query = fdwOpen & ACM_STREAMOPENF_QUERY;
    // Cleared before the formats are checked, so a refusal from here on leaves a null handle. Only
    // a query may come without phas.
    if (phas) *phas = nullptr;
    else if (!query) return MMSYSERR_INVALPARAM;
    if (!CAcmStream::IsConvertiblePcm(*pwfxSrc) || !CAcmStream::IsConvertiblePcm(*pwfxDst))
        return ACMERR_NOTPOSSIBLE;
    // A query ends here: the formats were checked and no stream is made.
    if (query) return MMSYSERR_NOERROR;
    CAcmStream* stream = CAcmStream::Create(*pwfxSrc, *pwfxDst);
    if (!stream) return MMSYSERR_NOMEM;
    *phas = stream;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM has, DWORD cbInput, DWORD* pdwOutputBytes, DWORD fdwSize)
{
    if (!has) return MMSYSERR_INVALHANDLE;
    if (!pdwOutputBytes) return MMSYSERR_INVALPARAM;
    // The flag says which side cbInput measures; the answer is the size for the other side.
    if (fdwSize == ACM_STREAMSIZEF_SOURCE) *pdwOutputBytes = has->DestinationBytes(cbInput);
    else if (fdwSize == ACM_STREAMSIZEF_DESTINATION) *pdwOutputBytes = has->SourceBytes(cbInput);
    else return MMSYSERR_INVALFLAG;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwPrepare)
{
    if (!has) return MMSYSERR_INVALHANDLE;
    if (fdwPrepare) return MMSYSERR_INVALFLAG;
    // A null buffer passes only with a length of 0.
    if (!IsHeader(pash) || (!pash->pbSrc && pash->cbSrcLength) || (!pash->pbDst && pash->cbDstLength))
        return MMSYSERR_INVALPARAM;
    // Preparing twice changes nothing, so the lengths recorded the first time stay the limit.
    if (pash->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED) return MMSYSERR_NOERROR;
    // The limits for acmStreamConvert: prepared with 4096 bytes, a later length of 1024 passes and
    // 8192 is refused.
    pash->dwReservedDriver[0] = pash->cbSrcLength;
    pash->dwReservedDriver[1] = pash->cbDstLength;
    pash->fdwStatus = ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwConvert)
{
    if (!has) return MMSYSERR_INVALHANDLE;
    if (fdwConvert & ~kConvertFlags) return MMSYSERR_INVALFLAG;
    if (!IsHeader(pash)) return MMSYSERR_INVALPARAM;
    if (!(pash->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    // A prepared header may shrink its buffers, never grow them.
    if (pash->cbSrcLength > pash->dwReservedDriver[0] || pash->cbDstLength > pash->dwReservedDriver[1])
        return MMSYSERR_INVALPARAM;
    pash->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;
    const MMRESULT result = has->Convert(*pash, fdwConvert);
    // Set even when the conversion fails; the result tells the two apart.
    pash->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
    return result;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwUnprepare)
{
    if (!has) return MMSYSERR_INVALHANDLE;
    if (fdwUnprepare) return MMSYSERR_INVALFLAG;
    if (!IsHeader(pash)) return MMSYSERR_INVALPARAM;
    if (!(pash->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    // Only the prepared mark goes; the buffers stay the caller's.
    pash->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM has, DWORD fdwClose)
{
    if (!has) return MMSYSERR_INVALHANDLE;
    if (fdwClose) return MMSYSERR_INVALFLAG;
    // The handle is dead after this, so headers have to be unprepared before the close.
    delete has;
    return MMSYSERR_NOERROR;
}
