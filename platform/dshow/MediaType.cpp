/*
 * Manages what a media type owns: its format block and its object reference. SetFormat goes
 * through AllocFormatBuffer, which frees the old block first, and Set builds a complete copy
 * before it clears the target.
 */
#include "platform/dshow/MediaType.h"

#include <cstring>
#include <new>

bool CMediaType::operator==(const CMediaType& o) const
{
    return majortype == o.majortype && subtype == o.subtype && formattype == o.formattype && cbFormat == o.cbFormat &&
           (cbFormat == 0 || std::memcmp(pbFormat, o.pbFormat, cbFormat) == 0);
}

void CMediaType::SetSampleSize(ULONG n)
{
    bFixedSizeSamples = n != 0 ? TRUE : FALSE;
    lSampleSize = n;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG n)
{
    ResetFormatBuffer();
    if (n == 0) return nullptr;
    pbFormat = new (std::nothrow) BYTE[n]();
    // After a failed allocation cbFormat stays 0, matching the null pointer.
    if (pbFormat) cbFormat = n;
    return pbFormat;
}

BOOL CMediaType::SetFormat(const void* p, ULONG n)
{
    if (n == 0) {
        ResetFormatBuffer();
        return TRUE;
    }
    // The old block is freed here, so p must not point into it.
    if (!AllocFormatBuffer(n)) return FALSE;
    std::memcpy(pbFormat, p, n);
    return TRUE;
}

void CMediaType::ResetFormatBuffer()
{
    delete[] pbFormat;
    pbFormat = nullptr;
    cbFormat = 0;
}

void CMediaType::SetUnknown(IUnknown* p)
{
    // AddRef comes first, so that setting the same object again cannot destroy it.
    if (p) p->AddRef();
    if (pUnk) pUnk->Release();
    pUnk = p;
}

void CMediaType::Set(const AM_MEDIA_TYPE& o)
{
    // The source may be part of this object's own format or object: copy first.
    CMediaType copy;
    static_cast<AM_MEDIA_TYPE&>(copy) = o;
    // These pointers still belong to the source; left in place, SetFormat and SetUnknown would
    // release them.
    copy.pbFormat = nullptr;
    copy.cbFormat = 0;
    copy.pUnk = nullptr;
    copy.SetFormat(o.pbFormat, o.pbFormat ? o.cbFormat : 0);
    copy.SetUnknown(o.pUnk);
    Clear();
    static_cast<AM_MEDIA_TYPE&>(*this) = copy;
    // Blanked so that copy's destructor does not free what this object now owns.
    static_cast<AM_MEDIA_TYPE&>(copy) = AM_MEDIA_TYPE();
}

void CMediaType::Clear()
{
    ResetFormatBuffer();
    if (pUnk) pUnk->Release();
    pUnk = nullptr;
}
