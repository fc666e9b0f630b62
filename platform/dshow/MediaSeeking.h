#pragma once
// Seeking: positions and the duration in a time format (media time in 100 ns units
// by default; frames where the filter knows them). A source filter that can seek
// answers IID_IMediaSeeking with this; the graph offers the same and passes calls on.
#include "platform/dshow/DShowTypes.h"
#include "platform/dshow/Unknown.h"

struct IMediaSeeking : public virtual IUnknown {
    virtual HRESULT IsFormatSupported(const GUID* format) = 0;
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    virtual HRESULT GetTimeFormat(GUID* format) = 0;
    virtual HRESULT GetDuration(LONGLONG* duration) = 0;
    virtual HRESULT GetStopPosition(LONGLONG* stop) = 0;
    virtual HRESULT GetCurrentPosition(LONGLONG* current) = 0;
    // Either pointer may be null, or its flags AM_SEEKING_NoPositioning, to keep that position.
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;
};
