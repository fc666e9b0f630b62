#pragma once
// The interfaces of filters that read or write a named file.
#include "platform/dshow/MediaType.h"
#include "platform/framework/String.h"

constexpr IID IID_IFileSourceFilter = {0x56A868A6, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr IID IID_IFileSinkFilter = {0xA2104830, 0x7C70, 0x11CF, {0x8B, 0xCE, 0x00, 0xAA, 0x00, 0xA3, 0xF1, 0xA6}};

struct IFileSourceFilter : public virtual IUnknown {
    // Opens the file; the media type, when given, says what it is expected to hold.
    virtual HRESULT Load(const CString& path, const AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT GetCurFile(CString* path, AM_MEDIA_TYPE* pmt) = 0;
};

struct IFileSinkFilter : public virtual IUnknown {
    virtual HRESULT SetFileName(const CString& path, const AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT GetCurFile(CString* path, AM_MEDIA_TYPE* pmt) = 0;
};
