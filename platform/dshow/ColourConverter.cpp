/*
 * Converts uncompressed pictures between pixel layouts at unchanged size, using one libswscale
 * context. The type checks settle both layouts while the pins connect, StartStreaming prepares the
 * context from the agreed types, and Transform applies it to each sample. Without that context
 * Transform fails.
 */
#include "platform/dshow/ColourConverter.h"

#include <new>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/dshow/FFmpegTypes.h"

namespace {
// GetMediaType hands these out by index, so their order here is the order in which output types
// are offered.
const AVPixelFormat kOffered[] = {AV_PIX_FMT_BGR24,   AV_PIX_FMT_BGRA,    AV_PIX_FMT_RGB555LE, AV_PIX_FMT_RGB565LE,
                                  AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUV444P,  AV_PIX_FMT_YUYV422,
                                  AV_PIX_FMT_UYVY422, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV411P,
                                  AV_PIX_FMT_NV12,    AV_PIX_FMT_GRAY8,   AV_PIX_FMT_RGB24};

bool IsRawPicture(const AM_MEDIA_TYPE& mt, int* w, int* h)
{
    return mt.majortype == MEDIATYPE_Video && SubtypePixFmt(mt.subtype) != AV_PIX_FMT_NONE && VideoTypeSize(mt, w, h);
}
}

CBaseFilter* CColourConverter::Create() { return new (std::nothrow) CColourConverter; }

CColourConverter::CColourConverter() : CTransformFilter(kColourConverterName, CLSID_ColourConverter) {}

// sws_freeContext accepts null, so a filter that has not streamed can be destroyed too.
CColourConverter::~CColourConverter() { sws_freeContext(m_sws); }

HRESULT CColourConverter::CheckInputType(const CMediaType* in)
{
    int w, h;
    return IsRawPicture(*in, &w, &h) && sws_isSupportedInput(SubtypePixFmt(in->subtype)) ? S_OK : S_FALSE;
}

HRESULT CColourConverter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    int wi, hi, wo, ho;
    if (!IsRawPicture(*in, &wi, &hi) || !IsRawPicture(*out, &wo, &ho)) return S_FALSE;
    // Equal layouts are refused, so the filter does not act as a plain copy. A 640x480 input with
    // a 320x240 output is refused as well.
    if (in->subtype == out->subtype || wi != wo || hi != ho) return S_FALSE;
    return sws_isSupportedOutput(SubtypePixFmt(out->subtype)) ? S_OK : S_FALSE;
}

// Offers depend on the input connection: its size and frame time are carried over and just the
// layout varies with iPosition. The input's own layout may be among them; CheckTransform turns
// that one down.
HRESULT CColourConverter::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (size_t(iPosition) >= std::size(kOffered)) return VFW_S_NO_MORE_ITEMS;
    const CMediaType& in = m_pInput->CurrentMediaType();
    int w, h;
    if (!VideoTypeSize(in, &w, &h)) return E_UNEXPECTED;
    const auto* vih = FormatAs<VIDEOINFOHEADER>(in, FORMAT_VideoInfo);
    *out = RawVideoType(PixFmtSubtype(kOffered[iPosition]), w, h, vih->AvgTimePerFrame);
    return out->IsValid() ? S_OK : E_OUTOFMEMORY;
}

HRESULT CColourConverter::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    // The size requested is that of a whole picture of the agreed output type, the same figure
    // Transform later checks each output sample against.
    return DecideOneBuffer(alloc, request, LONG(m_pOutput->CurrentMediaType().GetSampleSize()));
}

HRESULT CColourConverter::StartStreaming()
{
    const CMediaType& in = m_pInput->CurrentMediaType();
    const CMediaType& out = m_pOutput->CurrentMediaType();
    int w, h;
    if (!VideoTypeSize(in, &w, &h)) return E_UNEXPECTED;
    // The call keeps the old context when the parameters match and otherwise frees it and makes
    // another, so its result must replace m_sws, even when it is null.
    m_sws = sws_getCachedContext(m_sws, w, h, SubtypePixFmt(in.subtype), w, h, SubtypePixFmt(out.subtype), SWS_BICUBIC,
                                 nullptr, nullptr, nullptr);
    return m_sws ? S_OK : E_OUTOFMEMORY;
}

HRESULT CColourConverter::Transform(CMediaSample* in, CMediaSample* out)
{
    const CMediaType& tin = m_pInput->CurrentMediaType();
    const CMediaType& tout = m_pOutput->CurrentMediaType();
    int w, h;
    VideoTypeSize(tin, &w, &h);
    // sws_scale is not told how long the buffers are, so a short input or output sample has to be
    // refused before it runs.
    const LONG need = LONG(RawPictureSize(tin.subtype, w, h));
    const LONG size = LONG(tout.GetSampleSize());
    if (!m_sws || in->GetActualDataLength() < need || out->GetSize() < size) return E_FAIL;
    uint8_t *src[4], *dst[4];
    int srcStride[4], dstStride[4];
    // The plane pointers lead into the samples' own buffers, so the conversion writes straight
    // into the output sample.
    if (!RawPicturePlanes(tin.subtype, w, h, in->Pointer(), src, srcStride) ||
        !RawPicturePlanes(tout.subtype, w, h, out->Pointer(), dst, dstStride))
        return E_FAIL;
    sws_scale(m_sws, src, srcStride, 0, h, dst, dstStride);
    out->SetActualDataLength(size);
    return S_OK;
}
