/*
 * Maps FFmpeg pixel and sample formats to media subtypes and back, and builds raw media types and
 * picture layouts from them. The RGB bitmaps come from one table; other formats travel as a number
 * in Data2 of a family GUID, so the way back needs no table. Size, plane and type functions all
 * start from the subtype, which is why a buffer sized by RawPictureSize fits the pointers
 * RawPicturePlanes sets. Compressed streams instead carry a reference-counted copy of their codec
 * parameters.
 */
#include "platform/dshow/FFmpegTypes.h"

#include <new>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "platform/dshow/Guids.h"

namespace {
// Raw formats that are not bitmaps: one family of identifiers, the format in Data2.
constexpr DWORD kPixFmtFamily = 0x7A1C0F00;
constexpr DWORD kSampleFmtFamily = 0x7A1C0F01;
// Data2 holds 16 bits, so only format numbers up to 65535 survive the round trip. A "none" format
// of -1 becomes 65535, which the reverse lookups refuse.
constexpr GUID Family(DWORD family, int fmt) { return {family, WORD(fmt), 0x4E2B, {0x91, 0x3C, 0x5D, 0x08, 0x77, 0xA0, 0x2E, 0x61}}; }

struct BitmapFormat {
    const GUID* subtype;
    AVPixelFormat fmt;
    WORD bits;
};
// The names differ because bitmap subtypes are named from the high bits down while FFmpeg names
// bytes in memory order: RGB24 stores blue first. `bits` is the storage per pixel, so RGB555
// counts 16.
const BitmapFormat kBitmaps[] = {
    {&MEDIASUBTYPE_RGB24, AV_PIX_FMT_BGR24, 24},
    {&MEDIASUBTYPE_RGB32, AV_PIX_FMT_BGRA, 32},
    {&MEDIASUBTYPE_RGB555, AV_PIX_FMT_RGB555LE, 16},
    {&MEDIASUBTYPE_RGB565, AV_PIX_FMT_RGB565LE, 16},
};
}

CStreamParameters* CStreamParameters::Create(const AVCodecParameters* par)
{
    auto* p = new (std::nothrow) CStreamParameters;
    if (!p) return nullptr;
    p->m_par = avcodec_parameters_alloc();
    // Nobody else holds the object yet, so a failure can delete it outright; the destructor copes
    // with a null m_par.
    if (!p->m_par || avcodec_parameters_copy(p->m_par, par) < 0) {
        delete p;
        return nullptr;
    }
    return p;
}

CStreamParameters::~CStreamParameters() { avcodec_parameters_free(&m_par); }

HRESULT CStreamParameters::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IStreamParameters) return GetInterface(this, ppv);
    return CUnknown::QueryInterface(riid, ppv);
}

// The result is borrowed: it lives as long as the object in mt.pUnk, so the caller must keep the
// media type, or a reference of its own, while using it.
const AVCodecParameters* StreamParametersOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.subtype != MEDIASUBTYPE_FFmpegStream || !mt.pUnk) return nullptr;
    void* pv = nullptr;
    if (FAILED(mt.pUnk->QueryInterface(IID_IStreamParameters, &pv))) return nullptr;
    auto* p = static_cast<CStreamParameters*>(pv);
    const AVCodecParameters* par = p->Parameters();
    // The type keeps its own reference.
    p->Release();
    return par;
}

GUID PixFmtSubtype(AVPixelFormat fmt)
{
    for (const BitmapFormat& b : kBitmaps)
        if (b.fmt == fmt) return *b.subtype;
    return Family(kPixFmtFamily, fmt);
}

AVPixelFormat SubtypePixFmt(const GUID& subtype)
{
    for (const BitmapFormat& b : kBitmaps)
        if (*b.subtype == subtype) return b.fmt;
    // The GUID is rebuilt from Data2 and compared whole, so a sample format or a foreign GUID with
    // a fitting Data2 is refused. The descriptor check then refuses numbers FFmpeg has no pixel
    // format for.
    const GUID probe = Family(kPixFmtFamily, subtype.Data2);
    if (probe != subtype || !av_pix_fmt_desc_get(AVPixelFormat(subtype.Data2))) return AV_PIX_FMT_NONE;
    return AVPixelFormat(subtype.Data2);
}

bool IsBitmapSubtype(const GUID& subtype)
{
    for (const BitmapFormat& b : kBitmaps)
        if (*b.subtype == subtype) return true;
    return false;
}

GUID SampleFmtSubtype(AVSampleFormat fmt) { return Family(kSampleFmtFamily, fmt); }

AVSampleFormat SubtypeSampleFmt(const GUID& subtype)
{
    const GUID probe = Family(kSampleFmtFamily, subtype.Data2);
    // Data2 is unsigned, so the upper bound alone is enough.
    if (probe != subtype || subtype.Data2 >= AV_SAMPLE_FMT_NB) return AV_SAMPLE_FMT_NONE;
    return AVSampleFormat(subtype.Data2);
}

int64_t RawPictureSize(const GUID& subtype, int width, int height)
{
    if (width <= 0 || height <= 0) return 0;
    // Each row is rounded up to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes; 3 rows take 48.
    for (const BitmapFormat& b : kBitmaps)
        if (*b.subtype == subtype) return ((int64_t(width) * b.bits + 31) / 32) * 4 * height;
    const AVPixelFormat fmt = SubtypePixFmt(subtype);
    if (fmt == AV_PIX_FMT_NONE) return 0;
    // Alignment 1 means rows without padding; RawPicturePlanes must pass the same value or its
    // planes would not match this size.
    const int n = av_image_get_buffer_size(fmt, width, height, 1);
    return n > 0 ? n : 0;
}

bool RawPicturePlanes(const GUID& subtype, int width, int height, BYTE* base, uint8_t* data[4], int linesize[4])
{
    // Cleared first, so a refused subtype or size leaves null planes, not stale pointers.
    for (int i = 0; i < 4; ++i) {
        data[i] = nullptr;
        linesize[i] = 0;
    }
    const AVPixelFormat fmt = SubtypePixFmt(subtype);
    if (fmt == AV_PIX_FMT_NONE || width <= 0 || height <= 0) return false;
    if (IsBitmapSubtype(subtype)) {
        // The division is exact, since the size is stride times height. For 5 x 3 at 24 bits the
        // stride is 16, data[0] is base + 32 and the line size -16, so walking down the picture
        // walks back through memory.
        const int stride = int(RawPictureSize(subtype, width, height) / height);
        data[0] = base + int64_t(stride) * (height - 1);
        linesize[0] = -stride;
        return true;
    }
    return av_image_fill_arrays(data, linesize, base, fmt, width, height, 1) >= 0;
}

bool VideoTypeSize(const AM_MEDIA_TYPE& mt, int* width, int* height)
{
    // A negative biHeight marks a top-down bitmap; only its magnitude is given, so the caller
    // cannot learn the row order here.
    const auto* vih = FormatAs<VIDEOINFOHEADER>(mt, FORMAT_VideoInfo);
    if (!vih) return false;
    *width = vih->bmiHeader.biWidth;
    *height = vih->bmiHeader.biHeight < 0 ? -vih->bmiHeader.biHeight : vih->bmiHeader.biHeight;
    return *width > 0 && *height > 0;
}

CMediaType RawVideoType(const GUID& subtype, int width, int height, REFERENCE_TIME frameTime)
{
    CMediaType mt(MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&FORMAT_VideoInfo);
    mt.SetTemporalCompression(FALSE);
    const int64_t size = RawPictureSize(subtype, width, height);
    mt.SetSampleSize(ULONG(size));
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!vih) return CMediaType();
    vih->AvgTimePerFrame = frameTime;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    vih->bmiHeader.biPlanes = 1;
    // Stays 0 for a subtype outside the bitmap table, which picks the other branch below.
    WORD bits = 0;
    for (const BitmapFormat& b : kBitmaps)
        if (*b.subtype == subtype) bits = b.bits;
    if (bits) {
        vih->bmiHeader.biBitCount = bits;
        vih->bmiHeader.biCompression = BI_RGB;
    } else {
        // The bit count is an average over the planes, such as 12 for YUV 4:2:0 with 8-bit
        // samples. The compression field takes Data1 of the subtype.
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(SubtypePixFmt(subtype));
        vih->bmiHeader.biBitCount = d ? WORD(av_get_bits_per_pixel(d)) : 0;
        vih->bmiHeader.biCompression = subtype.Data1;
    }
    vih->bmiHeader.biSizeImage = DWORD(size);
    return mt;
}

CMediaType RawAudioType(AVSampleFormat fmt, int sampleRate, int channels)
{
    CMediaType mt(MEDIATYPE_Audio);
    // 16-bit sound with 6 channels fails this test and goes out under the sample format subtype
    // with tag 0.
    const bool pcm = (fmt == AV_SAMPLE_FMT_U8 || fmt == AV_SAMPLE_FMT_S16) && channels >= 1 && channels <= 2;
    const GUID subtype = pcm ? MEDIASUBTYPE_PCM : SampleFmtSubtype(fmt);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    const int bytes = av_get_bytes_per_sample(fmt);
    auto* wf = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (!wf) return CMediaType();
    wf->wFormatTag = pcm ? WAVE_FORMAT_PCM : 0;
    wf->nChannels = WORD(channels);
    wf->nSamplesPerSec = DWORD(sampleRate);
    // One sample of all channels, also for planar formats: 16-bit stereo gives 4 bytes, and at
    // 48000 Hz 192000 bytes per second.
    wf->nBlockAlign = WORD(bytes * channels);
    wf->wBitsPerSample = WORD(bytes * 8);
    wf->nAvgBytesPerSec = wf->nBlockAlign * DWORD(sampleRate);
    wf->cbSize = 0;
    mt.SetSampleSize(wf->nBlockAlign);
    return mt;
}
