#pragma once
// Media types: what flows over a connection. AM_MEDIA_TYPE is the plain record;
// CMediaType owns its format block and its optional object reference (pUnk, which
// carries what a format block cannot, such as a decoder's parameters) and copies
// both deeply.
#include <vector>

#include "platform/dshow/DShowTypes.h"
#include "platform/dshow/Guids.h"
#include "platform/dshow/Unknown.h"

struct AM_MEDIA_TYPE {
    GUID majortype = GUID_NULL;
    GUID subtype = GUID_NULL;
    BOOL bFixedSizeSamples = TRUE;
    BOOL bTemporalCompression = FALSE;
    ULONG lSampleSize = 1;
    GUID formattype = GUID_NULL;
    IUnknown* pUnk = nullptr;
    ULONG cbFormat = 0;
    BYTE* pbFormat = nullptr;
};

class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType() = default;
    explicit CMediaType(const GUID& major) { majortype = major; }
    CMediaType(const CMediaType& o) : AM_MEDIA_TYPE() { *this = o; }
    CMediaType(const AM_MEDIA_TYPE& o) { Set(o); }
    CMediaType& operator=(const CMediaType& o) { if (this != &o) Set(o); return *this; }
    CMediaType& operator=(const AM_MEDIA_TYPE& o) { if (this != &o) Set(o); return *this; }
    ~CMediaType() { Clear(); }

    // Same major type, subtype, format type and format bytes.
    bool operator==(const CMediaType& o) const;
    bool IsValid() const { return majortype != GUID_NULL; }

    const GUID* Type() const { return &majortype; }
    const GUID* Subtype() const { return &subtype; }
    const GUID* FormatType() const { return &formattype; }
    void SetType(const GUID* t) { majortype = *t; }
    void SetSubtype(const GUID* t) { subtype = *t; }
    void SetFormatType(const GUID* t) { formattype = *t; }
    void SetTemporalCompression(BOOL b) { bTemporalCompression = b; }
    void SetSampleSize(ULONG n);
    void SetVariableSize() { bFixedSizeSamples = FALSE; lSampleSize = 0; }
    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    ULONG GetSampleSize() const { return bFixedSizeSamples ? lSampleSize : 0; }

    // A zeroed format block of `n` bytes (the old one freed); null when out of memory.
    BYTE* AllocFormatBuffer(ULONG n);
    BOOL SetFormat(const void* p, ULONG n);
    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    void ResetFormatBuffer();
    // The object that travels with the type (a new reference is kept).
    void SetUnknown(IUnknown* p);

    void Set(const AM_MEDIA_TYPE& o);

private:
    void Clear();
};

// The format block as `T` when the type carries `fmt` and the block is large enough; else null.
template <class T>
const T* FormatAs(const AM_MEDIA_TYPE& mt, const GUID& fmt)
{
    return mt.formattype == fmt && mt.pbFormat && mt.cbFormat >= sizeof(T) ? reinterpret_cast<const T*>(mt.pbFormat)
                                                                            : nullptr;
}
