/*
 * Takes DV frames and PCM sound on two input pins and sends out the same sound next to frames that
 * carry it inside them. The pins do little themselves: each passes its calls to the filter with a
 * flag for video or sound. Frames queue in m_waiting, Pump gives them singly to libavformat's dv
 * muxer, and the muxer's bytes return through CollectBytes into m_made, where WriteToMuxer cuts
 * them into frames and delivers them. With no sound connected there is no muxer, and frames are
 * copied straight through. StartMuxer must run before data flows, and m_streamLock guards the
 * state that both input streams share.
 */
#include "platform/dshow/DVMuxFilter.h"

#include <algorithm>
#include <cstring>

#include "platform/dshow/WriterClsids.h"
#include "platform/win/WaveFormat.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
// A DV frame is 12 sequences (576 lines) or 10 (480 lines) of 150 blocks of 80 bytes: 12 * 150 *
// 80 = 144000 and 10 * 150 * 80 = 120000.
constexpr size_t kPalFrameBytes = 144000;
constexpr size_t kNtscFrameBytes = 120000;
constexpr int kIoBufferSize = 1 << 16;

// Just these two heights pass, so the rest of the code may take whatever is not 480 lines for 576.
bool IsDvFrameType(const CMediaType& mt)
{
    const VIDEOINFOHEADER* vih = FormatAs<VIDEOINFOHEADER>(mt, FORMAT_VideoInfo);
    return mt.majortype == MEDIATYPE_Video && mt.subtype == MEDIASUBTYPE_dvsd && vih &&
           vih->bmiHeader.biWidth == 720 && (vih->bmiHeader.biHeight == 576 || vih->bmiHeader.biHeight == 480);
}

// The type must have passed IsDvFrameType: the format block is used without a null check.
bool IsNtsc(const CMediaType& mt) { return FormatAs<VIDEOINFOHEADER>(mt, FORMAT_VideoInfo)->bmiHeader.biHeight == 480; }
}  // namespace

class CDVMuxInputPin : public CBaseInputPin {
public:
    CDVMuxInputPin(CDVMuxFilter* f, CCritSec* lock, bool video)
        : CBaseInputPin(f, lock, video ? "Video" : "Audio"), m_pMux(f), m_bVideo(video)
    {
    }
    HRESULT CheckMediaType(const CMediaType* pmt) override { return m_pMux->CheckInput(m_bVideo, pmt); }
    HRESULT Receive(CMediaSample* sample) override
    {
        // The filter sees a sample only when the base pin answers S_OK; other results go back
        // upstream as they are.
        const HRESULT hr = CBaseInputPin::Receive(sample);
        return hr == S_OK ? m_pMux->Receive(m_bVideo, sample) : hr;
    }
    HRESULT EndOfStream() override
    {
        if (CBaseInputPin::EndOfStream() != S_OK) return S_FALSE;
        return m_pMux->InputEnded(m_bVideo);
    }

private:
    CDVMuxFilter* m_pMux;
    bool m_bVideo;
};

class CDVMuxOutputPin : public CBaseOutputPin {
public:
    CDVMuxOutputPin(CDVMuxFilter* f, CCritSec* lock, bool video)
        : CBaseOutputPin(f, lock, video ? "Video" : "Audio"), m_pMux(f), m_bVideo(video)
    {
    }
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override
    {
        if (iPosition < 0) return E_INVALIDARG;
        if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
        return m_pMux->OutputType(m_bVideo, pmt);
    }
    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        // An output accepts exactly the type its input is connected with, and so nothing until
        // that input is connected.
        CMediaType mine;
        return m_pMux->OutputType(m_bVideo, &mine) == S_OK && mine == *pmt ? S_OK : S_FALSE;
    }
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        return DecideOneBuffer(alloc, request, m_pMux->OutputBufferSize(m_bVideo));
    }

private:
    CDVMuxFilter* m_pMux;
    bool m_bVideo;
};

CDVMuxFilter::CDVMuxFilter()
    : CBaseFilter("DV Muxer", &m_csFilter, CLSID_DVMux),
      m_videoIn(std::make_unique<CDVMuxInputPin>(this, &m_csFilter, true)),
      m_audioIn(std::make_unique<CDVMuxInputPin>(this, &m_csFilter, false)),
      m_videoOut(std::make_unique<CDVMuxOutputPin>(this, &m_csFilter, true)),
      m_audioOut(std::make_unique<CDVMuxOutputPin>(this, &m_csFilter, false))
{
}

CDVMuxFilter::~CDVMuxFilter() { StopMuxer(); }

CBaseFilter* CDVMuxFilter::Create() { return new CDVMuxFilter; }

CBasePin* CDVMuxFilter::GetPin(int n)
{
    // Inputs first, video before sound; then the outputs in the same order.
    switch (n) {
    case 0: return m_videoIn.get();
    case 1: return m_audioIn.get();
    case 2: return m_videoOut.get();
    case 3: return m_audioOut.get();
    default: return nullptr;
    }
}

HRESULT CDVMuxFilter::CheckInput(bool video, const CMediaType* pmt)
{
    if (video) return IsDvFrameType(*pmt) ? S_OK : S_FALSE;
    const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(*pmt, FORMAT_WaveFormatEx);
    // Two 16-bit channels make 4 bytes a sample, a size WriteToMuxer counts on when it turns bytes
    // into sample positions.
    if (pmt->majortype != MEDIATYPE_Audio || !wf || wf->wFormatTag != WAVE_FORMAT_PCM || wf->nChannels != 2 ||
        wf->wBitsPerSample != 16 || wf->nBlockAlign != 4)
        return S_FALSE;
    const DWORD rate = wf->nSamplesPerSec;
    // With 480-line video connected, 44100 Hz is turned down; with 576 lines it passes.
    if (m_videoIn->IsConnected() && IsNtsc(m_videoIn->CurrentMediaType())) return rate == 48000 ? S_OK : S_FALSE;
    return rate == 32000 || rate == 44100 || rate == 48000 ? S_OK : S_FALSE;
}

HRESULT CDVMuxFilter::OutputType(bool video, CMediaType* pmt)
{
    CDVMuxInputPin* in = video ? m_videoIn.get() : m_audioIn.get();
    if (!in->IsConnected()) return VFW_E_NOT_CONNECTED;
    *pmt = in->CurrentMediaType();
    return S_OK;
}

LONG CDVMuxFilter::OutputBufferSize(bool video)
{
    CDVMuxInputPin* in = video ? m_videoIn.get() : m_audioIn.get();
    ALLOCATOR_PROPERTIES props;
    const LONG upstream = in->Allocator() && SUCCEEDED(in->Allocator()->GetProperties(&props)) ? props.cbBuffer : 0;
    // DeliverCopy refuses data larger than the output buffer, so the buffer is at least as large
    // as the input's. Video gets room for the larger frame size in either case: 120000 from
    // upstream still asks for 144000. The 1 keeps the sound request above zero when no input size
    // is known.
    return std::max<LONG>(upstream, video ? LONG(kPalFrameBytes) : 1);
}

// libavformat calls this while a header or packet is written or its buffer flushed, with
// m_streamLock held by the caller. Returning size tells it that all the bytes were taken.
int CDVMuxFilter::CollectBytes(void* opaque, uint8_t* buf, int size)
{
    CDVMuxFilter* self = static_cast<CDVMuxFilter*>(opaque);
    self->m_made.insert(self->m_made.end(), buf, buf + size);
    return size;
}

HRESULT CDVMuxFilter::StartMuxer()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    StopMuxer();
    m_waiting.clear();
    m_made.clear();
    m_bFrameInMuxer = false;
    m_nFramesOut = m_nSamplesIn = 0;
    // An input that is not connected counts as ended from the start, or InputEnded would wait for
    // it forever.
    m_bVideoEnded = !m_videoIn->IsConnected();
    m_bAudioEnded = !m_audioIn->IsConnected();
    if (!m_videoIn->IsConnected()) return S_OK;
    const bool ntsc = IsNtsc(m_videoIn->CurrentMediaType());
    m_nFrameSize = ntsc ? kNtscFrameBytes : kPalFrameBytes;
    // 1001/30000 of a second is 333666.67 units, rounded here; 1/25 is exactly 400000.
    m_tFrame = ntsc ? 333667 : 400000;
    // m_format stays null here, which Receive takes as the sign to copy frames without muxing.
    if (!m_audioIn->IsConnected()) return S_OK;

    // The DV layer of libavformat lays the sound into the frames.
    if (avformat_alloc_output_context2(&m_format, nullptr, "dv", nullptr) < 0) return E_FAIL;
    m_packet = av_packet_alloc();
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    m_io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &CDVMuxFilter::CollectBytes, nullptr)
                  : nullptr;
    if (!m_io || !m_packet) {
        // The I/O context owns the buffer only once it exists; from then on StopMuxer frees both.
        if (!m_io) av_free(buffer);
        return E_OUTOFMEMORY;
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream* v = avformat_new_stream(m_format, nullptr);
    AVStream* a = avformat_new_stream(m_format, nullptr);
    if (!v || !a) return E_OUTOFMEMORY;
    v->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    v->codecpar->codec_id = AV_CODEC_ID_DVVIDEO;
    v->codecpar->width = 720;
    v->codecpar->height = ntsc ? 480 : 576;
    v->codecpar->format = ntsc ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
    // One tick is one frame here and one sample in the sound stream, so WriteToMuxer can stamp
    // packets with plain counts.
    v->time_base = ntsc ? AVRational{1001, 30000} : AVRational{1, 25};
    const WAVEFORMATEX* wf = FormatAs<WAVEFORMATEX>(m_audioIn->CurrentMediaType(), FORMAT_WaveFormatEx);
    a->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    a->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    a->codecpar->sample_rate = int(wf->nSamplesPerSec);
    av_channel_layout_default(&a->codecpar->ch_layout, 2);
    a->time_base = AVRational{1, int(wf->nSamplesPerSec)};
    return avformat_write_header(m_format, nullptr) < 0 ? E_FAIL : S_OK;
}

// May be called at any stage of a start, and repeatedly, as the pointers are null again
// afterwards. The caller holds m_streamLock, except in the destructor.
void CDVMuxFilter::StopMuxer()
{
    if (m_io) {
        // avio_context_free leaves the buffer alone, so it goes first, through the context's own
        // pointer, since libavformat may have replaced the one it was given.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    avformat_free_context(m_format);
    m_format = nullptr;
    av_packet_free(&m_packet);
}

HRESULT CDVMuxFilter::Pause()
{
    CAutoLock lock(&m_csFilter);
    if (State() == State_Stopped) {
        const HRESULT hr = StartMuxer();
        if (FAILED(hr)) return hr;
    }
    return CBaseFilter::Pause();
}

HRESULT CDVMuxFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    const HRESULT hr = CBaseFilter::Stop();
    // Receive holds this lock through its deliveries, so the muxer is freed only after a call
    // under way has left it.
    std::lock_guard<std::mutex> hold(m_streamLock);
    StopMuxer();
    m_waiting.clear();
    return hr;
}

bool CDVMuxFilter::DeliverCopy(CDVMuxOutputPin* pin, const BYTE* data, size_t size, REFERENCE_TIME start,
                               REFERENCE_TIME stop)
{
    // An output nobody connected counts as delivered, so muxing goes on without it.
    if (!pin->IsConnected()) return true;
    CMediaSample* raw = nullptr;
    if (FAILED(pin->GetDeliveryBuffer(&raw, nullptr, nullptr, 0))) return false;
    CComPtr<CMediaSample> out;
    // Attach takes over the reference GetDeliveryBuffer handed out, so each return below gives the
    // buffer back.
    out.Attach(raw);
    if (LONG(size) > out->GetSize()) return false;
    std::memcpy(out->Pointer(), data, size);
    out->SetActualDataLength(LONG(size));
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    return pin->Deliver(out) == S_OK;
}

// Stream 0 is video and 1 is sound, in the order StartMuxer made them. Sound positions count
// samples: 7680 bytes move m_nSamplesIn on by 1920.
bool CDVMuxFilter::WriteToMuxer(int stream, const BYTE* data, size_t size)
{
    if (av_new_packet(m_packet, int(size)) < 0) return false;
    std::memcpy(m_packet->data, data, size);
    m_packet->stream_index = stream;
    if (stream == 0) {
        m_packet->pts = m_packet->dts = m_nFramesOut + int64_t(m_bFrameInMuxer);
        m_bFrameInMuxer = true;
    } else {
        m_packet->pts = m_packet->dts = m_nSamplesIn;
        m_nSamplesIn += int64_t(size / 4);
    }
    const int written = av_write_frame(m_format, m_packet);
    // av_write_frame leaves the packet with its caller, so its data is released here, after a
    // failure too.
    av_packet_unref(m_packet);
    // Pushes out what still sits in the I/O buffer; without it the tail of a frame would reach
    // m_made only with later writes.
    avio_flush(m_io);
    if (written < 0) return false;
    // Every whole frame the layer made has its sound in it.
    size_t at = 0;
    for (; m_made.size() - at >= m_nFrameSize; at += m_nFrameSize) {
        // Times come from the frame count, not from the input samples: at 25 frames a second the
        // third frame runs from 800000 to 1200000.
        const REFERENCE_TIME start = m_nFramesOut * m_tFrame;
        ++m_nFramesOut;
        m_bFrameInMuxer = false;
        if (!DeliverCopy(m_videoOut.get(), m_made.data() + at, m_nFrameSize, start, start + m_tFrame)) return false;
    }
    // An incomplete frame stays at the front of m_made for the next call to complete.
    m_made.erase(m_made.begin(), m_made.begin() + std::ptrdiff_t(at));
    return true;
}

bool CDVMuxFilter::Pump()
{
    // The layer holds one frame at a time, until its sound has come.
    while (!m_bFrameInMuxer && !m_waiting.empty()) {
        // If the muxer can complete this frame at once, WriteToMuxer clears m_bFrameInMuxer again
        // and the loop goes on to the next one.
        const std::vector<BYTE> frame = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (!WriteToMuxer(0, frame.data(), frame.size())) return false;
    }
    return true;
}

HRESULT CDVMuxFilter::Receive(bool video, CMediaSample* sample)
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    const BYTE* data = sample->Pointer();
    const size_t size = size_t(sample->GetActualDataLength());
    bool ok = true;
    if (video) {
        // m_made is cut at multiples of m_nFrameSize, so a frame of another size would shift all
        // those after it.
        if (size != m_nFrameSize) ok = false;
        else if (!m_format) {
            const REFERENCE_TIME start = m_nFramesOut++ * m_tFrame;
            ok = DeliverCopy(m_videoOut.get(), data, size, start, start + m_tFrame);
        } else {
            m_waiting.emplace_back(data, data + size);
            ok = Pump();
        }
    } else if (m_format) {
        REFERENCE_TIME start = 0, stop = 0;
        sample->GetTime(&start, &stop);
        // The sound output gets every byte, the muxer only whole stereo samples: of 1003 bytes it
        // takes 1000. Pump follows because this sound may have completed the held frame and made
        // room for the next.
        ok = DeliverCopy(m_audioOut.get(), data, size, start, stop) && WriteToMuxer(1, data, size - size % 4) &&
             Pump();
    }
    if (ok) return S_OK;
    NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    return E_FAIL;
}

// The first input to end only sets its flag; the second completes the frames and ends both
// outputs, after m_streamLock is released.
HRESULT CDVMuxFilter::InputEnded(bool video)
{
    {
        std::lock_guard<std::mutex> hold(m_streamLock);
        (video ? m_bVideoEnded : m_bAudioEnded) = true;
        if (!m_bVideoEnded || !m_bAudioEnded) return S_OK;
        if (m_format) {
            // Frames still short of sound get silence; a frame's worth at a time.
            const std::vector<BYTE> silence(4 * 2000, 0);
            // The guard bounds the loop should the muxer stop giving frames: with 3 waiting, at
            // most 20 blocks are written.
            for (size_t guard = 4 * (m_waiting.size() + 2); (m_bFrameInMuxer || !m_waiting.empty()) && guard; --guard)
                if (!WriteToMuxer(1, silence.data(), silence.size()) || !Pump()) break;
        }
    }
    if (m_videoOut->IsConnected()) m_videoOut->DeliverEndOfStream();
    if (m_audioOut->IsConnected()) m_audioOut->DeliverEndOfStream();
    return S_OK;
}
