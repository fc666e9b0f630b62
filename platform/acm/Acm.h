#pragma once
// Sound format conversion streams: PCM of 8 or 16 bits, one or two channels, any
// rate, converted block by block. The blocks of one stream join without a seam; the
// end flag flushes the resampler so that the whole stream holds exactly the samples
// its length and the two rates give.
#include <cstdint>

#include "platform/win/WaveFormat.h"
#include "platform/win/WinTypes.h"

using MMRESULT = UINT;
using DWORD_PTR = uintptr_t;

class CAcmStream;
using HACMSTREAM = CAcmStream*;
using LPHACMSTREAM = HACMSTREAM*;
// Only the default driver and no filter exist: both must be null.
struct HACMDRIVER__;
using HACMDRIVER = HACMDRIVER__*;
struct WAVEFILTER;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT ACMERR_NOTPOSSIBLE = 512;
constexpr MMRESULT ACMERR_BUSY = 513;
constexpr MMRESULT ACMERR_UNPREPARED = 514;

constexpr DWORD ACM_STREAMOPENF_QUERY = 0x00000001;
constexpr DWORD ACM_STREAMOPENF_NONREALTIME = 0x00000004;

constexpr DWORD ACM_STREAMSIZEF_SOURCE = 0x00000000;
constexpr DWORD ACM_STREAMSIZEF_DESTINATION = 0x00000001;

constexpr DWORD ACM_STREAMCONVERTF_BLOCKALIGN = 0x00000004;
constexpr DWORD ACM_STREAMCONVERTF_START = 0x00000010;
constexpr DWORD ACM_STREAMCONVERTF_END = 0x00000020;

constexpr DWORD ACMSTREAMHEADER_STATUSF_DONE = 0x00010000;
constexpr DWORD ACMSTREAMHEADER_STATUSF_PREPARED = 0x00020000;

struct ACMSTREAMHEADER {
    DWORD cbStruct = sizeof(ACMSTREAMHEADER);
    DWORD fdwStatus = 0;
    DWORD_PTR dwUser = 0;
    BYTE* pbSrc = nullptr;
    DWORD cbSrcLength = 0;
    DWORD cbSrcLengthUsed = 0;
    DWORD_PTR dwSrcUser = 0;
    BYTE* pbDst = nullptr;
    DWORD cbDstLength = 0;
    DWORD cbDstLengthUsed = 0;
    DWORD_PTR dwDstUser = 0;
    // Kept by prepare: the lengths a converted header may not exceed.
    DWORD dwReservedDriver[10] = {};
};
using LPACMSTREAMHEADER = ACMSTREAMHEADER*;

// Opens a conversion from pwfxSrc to pwfxDst. Driver and filter must be null and
// the callback unused; the query flag only tells whether the conversion is possible.
// ACMERR_NOTPOSSIBLE for anything but the PCM formats above.
MMRESULT acmStreamOpen(LPHACMSTREAM phas, HACMDRIVER had, const WAVEFORMATEX* pwfxSrc,
                       const WAVEFORMATEX* pwfxDst, WAVEFILTER* pwfltr, DWORD_PTR dwCallback,
                       DWORD_PTR dwInstance, DWORD fdwOpen);
// Source flag: the destination bytes that a whole stream of cbInput source bytes
// converts to. Destination flag: the source bytes that fill at most cbInput bytes.
MMRESULT acmStreamSize(HACMSTREAM has, DWORD cbInput, DWORD* pdwOutputBytes, DWORD fdwSize);
MMRESULT acmStreamPrepareHeader(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwPrepare);
// Converts the header's source into its destination. Whole source samples are used;
// output the destination has no room for is kept and comes first in the next call,
// unless that call starts the stream afresh. Between two rates a block in the middle
// of a stream gives what the filter has ready (a few samples short at the start, made
// up later and by the end flag); at one rate every block gives exactly its samples.
MMRESULT acmStreamConvert(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwConvert);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM has, LPACMSTREAMHEADER pash, DWORD fdwUnprepare);
MMRESULT acmStreamClose(HACMSTREAM has, DWORD fdwClose);
