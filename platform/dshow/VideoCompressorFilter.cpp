/*
 * Turns a media type of uncompressed RGB into encoder settings, opens an encoder with them and
 * describes its output as a media type. Checking an input type opens a trial encoder and throws it
 * away; OpenEncoder makes the one that is kept, and GetMediaType, Encode and FinishEncoder work
 * only while it exists. Quality and key-frame distance are read when an encoder is opened, so a
 * change made later waits for the next OpenEncoder.
 */
#include "platform/dshow/VideoCompressorFilter.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {
constexpr LONG kDefaultKeyFrameRate = 12;
constexpr double kDefaultQuality = 0.75;

// Null for other depths, which makes Open refuse the type. 16 bits stands for the 5-5-5 layout
// alone, so 5-6-5 input is refused too.
const GUID* RgbSubtype(WORD bits)
{
    return bits == 8 ? &MEDIASUBTYPE_RGB8 : bits == 16 ? &MEDIASUBTYPE_RGB555 : bits == 24 ? &MEDIASUBTYPE_RGB24 : nullptr;
}

// The compressor's output pin: it carries the compression settings.
class CCompressorOutputPin : public CTransformOutputPin {
public:
    CCompressorOutputPin(CVideoCompressorFilter* filter) : CTransformOutputPin(filter, "Out"), m_pCompressor(filter) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // The pin keeps no settings: the caller gets the filter's own interface, and the reference
        // it holds counts on the filter.
        if (riid == IID_IAMVideoCompression) return m_pCompressor->QueryInterface(riid, ppv);
        return CTransformOutputPin::QueryInterface(riid, ppv);
    }

private:
    // Not counted: a reference held by the filter's own pin would keep the filter's count from
    // reaching zero.
    CVideoCompressorFilter* m_pCompressor;
};
}  // namespace

CVideoCompressorFilter::CVideoCompressorFilter(const CompressorEntry& entry, const CLSID& clsid)
    : CCompressorFilter(entry, clsid)
{
    // The pin made by the base class gives way to one that also answers for the compression
    // interface.
    delete m_pOutput;
    m_pOutput = new CCompressorOutputPin(this);
}

CVideoCompressorFilter::~CVideoCompressorFilter() = default;

CBaseFilter* CreateVideoCompressor(const CompressorEntry& entry, const CLSID& clsid)
{
    return new CVideoCompressorFilter(entry, clsid);
}

HRESULT CVideoCompressorFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IAMVideoCompression) return GetInterface(static_cast<IAMVideoCompression*>(this), ppv);
    // Every filter of this class derives from IDVEnc, but one for another codec must not admit to
    // it, so the request then goes on to the base.
    if (riid == IID_IDVEnc && IsDV()) return GetInterface(static_cast<IDVEnc*>(this), ppv);
    return CCompressorFilter::QueryInterface(riid, ppv);
}

bool CVideoCompressorFilter::IsDV() const { return std::strcmp(m_entry.encoderName, "dvvideo") == 0; }

std::unique_ptr<CVideoEncoder> CVideoCompressorFilter::Open(const CMediaType& input, CString* error) const
{
    const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(input, FORMAT_VideoInfo);
    if (input.majortype != MEDIATYPE_Video || !vih) return nullptr;
    const BITMAPINFOHEADER& bih = vih->bmiHeader;
    const GUID* subtype = RgbSubtype(bih.biBitCount);
    if (!subtype || input.subtype != *subtype || bih.biCompression != BI_RGB) return nullptr;
    VideoEncoderSettings s;
    s.width = bih.biWidth;
    s.height = bih.biHeight;
    s.bitDepth = bih.biBitCount;
    // The colour table follows the header and is used only if the block has room for all 256
    // entries; otherwise the palette stays null. The pointer leads into the input type, which is
    // enough because CVideoEncoder::Open copies the table.
    if (bih.biBitCount == 8 && input.cbFormat >= sizeof(VIDEOINFOHEADER) + 256 * sizeof(RGBQUAD))
        s.palette = reinterpret_cast<const RGBQUAD*>(input.pbFormat + sizeof(VIDEOINFOHEADER));
    s.frameDuration = vih->AvgTimePerFrame;
    // Below 0, as it is at first, CVideoEncoder::Open takes its own default.
    s.quality = m_dQuality;
    s.keyFrameEvery = m_nKeyFrameRate;
    return CVideoEncoder::Open(m_entry, s, error);
}

HRESULT CVideoCompressorFilter::CheckInputType(const CMediaType* in)
{
    // Opening a real encoder brings out the codec's own limits, such as the two picture forms DV
    // takes, before the pins connect.
    return Open(*in, nullptr) ? S_OK : S_FALSE;
}

bool CVideoCompressorFilter::OpenEncoder(const CMediaType& input)
{
    m_encoder = Open(input, nullptr);
    if (!m_encoder) return false;
    const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(input, FORMAT_VideoInfo);
    // Open has refused types without this format block, so vih is not null here.
    m_tFrame = vih->AvgTimePerFrame;
    const BITMAPINFOHEADER& bih = vih->bmiHeader;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16. Open lets no side
    // exceed 8192, so the largest frame, 201326592 bytes, fits a LONG.
    m_nFrameBytes = LONG((((int64_t(bih.biWidth) * bih.biBitCount / 8) + 3) & ~int64_t(3)) * bih.biHeight);
    return true;
}

void CVideoCompressorFilter::CloseEncoder() { m_encoder.reset(); }

HRESULT CVideoCompressorFilter::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    // The type is built from what the opened encoder reports, so there is none to offer before
    // OpenEncoder.
    if (!m_encoder) return E_UNEXPECTED;
    const std::vector<BYTE>& format = m_encoder->GetFormat();
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, format.data(), sizeof bih);
    out->SetType(&MEDIATYPE_Video);
    const GUID subtype = FourCCSubtype(bih.biCompression);
    out->SetSubtype(&subtype);
    out->SetFormatType(&FORMAT_VideoInfo);
    out->SetTemporalCompression(TRUE);
    out->SetVariableSize();
    // VIDEOINFOHEADER already contains the bitmap header, so that part of the encoder's format is
    // not counted twice: with 10 bytes of codec data the block is 10 bytes longer than a
    // VIDEOINFOHEADER.
    BYTE* block = out->AllocFormatBuffer(ULONG(sizeof(VIDEOINFOHEADER) + format.size() - sizeof bih));
    if (!block) return E_OUTOFMEMORY;
    VIDEOINFOHEADER vih{};
    vih.AvgTimePerFrame = m_tFrame;
    vih.bmiHeader = bih;
    std::memcpy(block, &vih, sizeof vih);
    std::memcpy(block + sizeof vih, format.data() + sizeof bih, format.size() - sizeof bih);
    return S_OK;
}

HRESULT CVideoCompressorFilter::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    // A compressed frame never outgrows twice the raw one and a margin.
    return DecideOneBuffer(alloc, request, LONG(std::min<int64_t>(int64_t(m_nFrameBytes) * 2 + (1 << 16), INT32_MAX)));
}

bool CVideoCompressorFilter::Encode(const BYTE* data, LONG size, const PacketSink& sink)
{
    // The encoder is not told the length and reads a whole frame, so a shorter sample has to be
    // stopped here.
    return m_encoder && size >= m_nFrameBytes && m_encoder->Encode(data, sink);
}

bool CVideoCompressorFilter::FinishEncoder(const PacketSink& sink) { return m_encoder && m_encoder->Finish(sink); }

// The encoder numbers its frames 0, 1, 2, so one position lasts one frame: 400000 units at 25
// frames a second.
double CVideoCompressorFilter::UnitsPerPosition() const { return double(m_tFrame); }

HRESULT CVideoCompressorFilter::put_KeyFrameRate(LONG keyFrameRate)
{
    if (keyFrameRate < 0) return E_INVALIDARG;
    m_nKeyFrameRate = keyFrameRate;
    return S_OK;
}

HRESULT CVideoCompressorFilter::get_KeyFrameRate(LONG* keyFrameRate)
{
    if (!keyFrameRate) return E_POINTER;
    *keyFrameRate = m_nKeyFrameRate;
    return S_OK;
}

HRESULT CVideoCompressorFilter::put_Quality(double quality)
{
    // Negative values are let through, as they ask for the default.
    if (quality > 1.0) return E_INVALIDARG;
    m_dQuality = quality;
    return S_OK;
}

HRESULT CVideoCompressorFilter::get_Quality(double* quality)
{
    if (!quality) return E_POINTER;
    *quality = m_dQuality;
    return S_OK;
}

// Works without an open encoder, from the codec's description alone; each out pointer may be null
// if the caller does not want that value.
HRESULT CVideoCompressorFilter::GetInfo(CString* version, CString* description, LONG* defaultKeyFrameRate,
                                        LONG* defaultPFramesPerKey, double* defaultQuality, LONG* capabilities)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(m_entry.encoderName);
    if (!codec) return E_FAIL;
    const AVCodecDescriptor* d = avcodec_descriptor_get(codec->id);
    const bool intraOnly = d && (d->props & AV_CODEC_PROP_INTRA_ONLY);
    if (version) *version = LIBAVCODEC_IDENT;
    if (description) *description = codec->long_name ? codec->long_name : m_entry.friendlyName;
    // In an intra-only codec each frame is a key frame, so the distance is 1 and the key-frame
    // capability is left out below.
    if (defaultKeyFrameRate) *defaultKeyFrameRate = intraOnly ? 1 : kDefaultKeyFrameRate;
    if (defaultPFramesPerKey) *defaultPFramesPerKey = 0;
    if (defaultQuality) *defaultQuality = m_entry.quality == QualityScale::None ? -1.0 : kDefaultQuality;
    if (capabilities)
        *capabilities = (m_entry.quality != QualityScale::None ? CompressionCaps_CanQuality : 0) |
                        (intraOnly ? 0 : CompressionCaps_CanKeyFrame);
    return S_OK;
}
