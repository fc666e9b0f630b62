#include "platform/dshow/InputFileSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "platform/dshow/FFmpegTypes.h"

namespace {
// Movie and sound containers only: pictures, text, playlists and network
// descriptions are never media.
constexpr const char* kContainers = "avi,mov,mp4,matroska,webm,mpeg,mpegts,mpegvideo,dv,wav,mp3,flac,ogg";
constexpr int kMaxSide = 8192;
constexpr int kMaxSampleRate = 384000;
constexpr REFERENCE_TIME kMaxDuration = REFERENCE_TIME(24) * 3600 * UNITS;
// Sound decoders need some data before the position to settle (bit reservoirs).
constexpr REFERENCE_TIME kSoundPreroll = UNITS / 2;
// Packets read while looking for a key frame before the position counts as lost.
constexpr size_t kMaxPending = 4096;

bool IsRegularFile(const CString& path)
{
    struct stat st;
    // The system would look at the text before a NUL, which names another file.
    return !path.empty() && path.find('\0') == CString::npos && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ValidRate(AVRational r) { return r.num > 0 && r.den > 0 && av_q2d(r) < 100000.0; }

// The stream's frame rate: the container's base rate where the average agrees with
// it (the average is skewed by how the last frame's length is counted), else the average.
AVRational NominalRate(AVFormatContext* ctx, AVStream* st)
{
    const AVRational avg = st->avg_frame_rate, base = st->r_frame_rate;
    if (ValidRate(base) && av_q2d(base) <= 240.0 && (!ValidRate(avg) || std::abs(av_q2d(avg) / av_q2d(base) - 1.0) < 0.2))
        return base;
    if (ValidRate(avg)) return avg;
    return av_guess_frame_rate(ctx, st, nullptr);
}

// Program and transport streams carry no index nor a reliable length.
bool HasNoIndex(const AVFormatContext* ctx)
{
    const CString name = ctx->iformat->name;
    return name == "mpeg" || name == "mpegts";
}

REFERENCE_TIME RescaleToTime(int64_t ts, AVRational tb) { return av_rescale_q(ts, tb, AVRational{1, int(UNITS)}); }
}

CInputFilePin::CInputFilePin(CInputFileSource* filter, CCritSec* lock, const CString& name, const CMediaType& mt)
    : CBaseOutputPin(filter, lock, name), m_streamType(mt)
{
}

HRESULT CInputFilePin::CheckMediaType(const CMediaType* pmt) { return *pmt == m_streamType ? S_OK : S_FALSE; }

HRESULT CInputFilePin::GetMediaType(int iPosition, CMediaType* pmt)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    *pmt = m_streamType;
    return S_OK;
}

HRESULT CInputFilePin::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    // Packets are lent to the sample, not copied: the buffer itself is never used.
    return DecideOneBuffer(alloc, request, 1);
}

CBaseFilter* CInputFileSource::Create()
{
    // FFmpeg's notes on damaged streams are for its developers: failures come back
    // as results and are reported by the program itself.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    return new (std::nothrow) CInputFileSource;
}

CInputFileSource::CInputFileSource() : CBaseFilter(kInputFileName, &m_lock, CLSID_InputFile) {}

CInputFileSource::~CInputFileSource()
{
    StopThread();
    ClearPending();
    delete m_video.pin;
    delete m_audio.pin;
    avformat_close_input(&m_ctx);
}

HRESULT CInputFileSource::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IFileSourceFilter) return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    if (riid == IID_IMediaSeeking) return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CBaseFilter::QueryInterface(riid, ppv);
}

HRESULT CInputFileSource::Load(const CString& path, const AM_MEDIA_TYPE*)
{
    CAutoLock lock(&m_lock);
    if (m_ctx) return E_UNEXPECTED;
    // Pipes, devices and folders never open, and nothing but the file protocol does.
    if (!IsRegularFile(path)) return VFW_E_NOT_FOUND;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* ctx = avformat_alloc_context();
    if (!ctx) {
        av_dict_free(&options);
        return E_OUTOFMEMORY;
    }
    ctx->format_whitelist = av_strdup(kContainers);
    ctx->protocol_whitelist = av_strdup("file");
    const CString url = "file:" + path;
    int err = avformat_open_input(&ctx, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (err < 0) return VFW_E_INVALID_FILE_FORMAT;
    m_ctx = ctx;
    if (avformat_find_stream_info(m_ctx, nullptr) < 0) {
        avformat_close_input(&m_ctx);
        return VFW_E_INVALID_FILE_FORMAT;
    }
    m_path = path;
    int v = av_find_best_stream(m_ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // A cover picture is not a movie: take the first real picture stream instead.
    if (v >= 0 && (m_ctx->streams[v]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        v = -1;
        for (unsigned i = 0; i < m_ctx->nb_streams && v < 0; ++i)
            if (m_ctx->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                !(m_ctx->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
                v = int(i);
    }
    if (v >= 0) Offer(v, true);
    const int a = av_find_best_stream(m_ctx, AVMEDIA_TYPE_AUDIO, -1, v, nullptr, 0);
    if (a >= 0) Offer(a, false);
    return m_video.pin || m_audio.pin ? S_OK : VFW_E_UNSUPPORTED_STREAM;
}

CInputFileSource::Stream* CInputFileSource::Offer(int index, bool video)
{
    AVStream* st = m_ctx->streams[index];
    const AVCodecParameters* par = st->codecpar;
    if (!avcodec_find_decoder(par->codec_id)) return nullptr;
    Stream s;
    s.index = index;
    s.video = video;
    s.timeBase = st->time_base;
    const AVCodecDescriptor* desc = avcodec_descriptor_get(par->codec_id);
    // Lossless packets that stand alone, in a container that seeks to their bounds.
    s.intraOnly = desc && (desc->props & AV_CODEC_PROP_INTRA_ONLY) && (desc->props & AV_CODEC_PROP_LOSSLESS) &&
                  !HasNoIndex(m_ctx);
    if (s.timeBase.num <= 0 || s.timeBase.den <= 0) return nullptr;
    s.origin = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    REFERENCE_TIME duration = 0;
    if (video) s.rate = NominalRate(m_ctx, st);
    if (video && st->nb_frames <= 0 && HasNoIndex(m_ctx) && ValidRate(s.rate))
        duration = ScanEnd(s);
    else if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        duration = RescaleToTime(st->duration, st->time_base);
    else if (m_ctx->duration != AV_NOPTS_VALUE && m_ctx->duration > 0)
        duration = RescaleToTime(m_ctx->duration, AV_TIME_BASE_Q);

    FFmpegStreamFormat fmt{};
    fmt.codecId = par->codec_id;
    if (video) {
        // Sizes are checked before anything of the stream is allocated.
        if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) return nullptr;
        if (!ValidRate(s.rate)) return nullptr;
        if (st->nb_frames > 0)
            s.frameCount = st->nb_frames;
        else
            s.frameCount = av_rescale_rnd(duration, s.rate.num, int64_t(s.rate.den) * UNITS, AV_ROUND_NEAR_INF);
        if (s.frameCount <= 0 || s.frameCount > av_rescale(kMaxDuration, s.rate.num, int64_t(s.rate.den) * UNITS))
            return nullptr;
        s.duration = av_rescale_rnd(s.frameCount, int64_t(s.rate.den) * UNITS, s.rate.num, AV_ROUND_NEAR_INF);
        fmt.width = par->width;
        fmt.height = par->height;
        fmt.rateNum = s.rate.num;
        fmt.rateDen = s.rate.den;
        fmt.frameCount = s.frameCount;
    } else {
        if (par->sample_rate < 1 || par->sample_rate > kMaxSampleRate || par->ch_layout.nb_channels < 1) return nullptr;
        s.duration = duration;
        fmt.sampleRate = par->sample_rate;
        fmt.channels = par->ch_layout.nb_channels;
    }
    if (s.duration <= 0 || s.duration > kMaxDuration) return nullptr;
    fmt.duration = s.duration;

    CMediaType mt(video ? MEDIATYPE_Video : MEDIATYPE_Audio);
    mt.SetSubtype(&MEDIASUBTYPE_FFmpegStream);
    mt.SetFormatType(&FORMAT_FFmpegStream);
    mt.SetVariableSize();
    mt.SetTemporalCompression(TRUE);
    if (!mt.SetFormat(&fmt, sizeof fmt)) return nullptr;
    CComPtr<CStreamParameters> params = CStreamParameters::Create(par);
    if (!params) return nullptr;
    mt.SetUnknown(params.get());
    s.pin = new (std::nothrow) CInputFilePin(this, &m_lock, video ? "Video" : "Audio", mt);
    if (!s.pin) return nullptr;
    Stream& slot = video ? m_video : m_audio;
    slot = s;
    return &slot;
}

// The end of a picture stream from its last packets, for containers that only
// estimate their length. The file is read again from its start afterwards.
REFERENCE_TIME CInputFileSource::ScanEnd(const Stream& s)
{
    const int64_t size = avio_size(m_ctx->pb);
    int64_t end = AV_NOPTS_VALUE;
    // A packet without a length lasts one frame.
    const int64_t frame = std::max<int64_t>(av_rescale_q(1, av_inv_q(s.rate), s.timeBase), 1);
    AVPacket* p = av_packet_alloc();
    for (int64_t window = 1 << 20; p && end == AV_NOPTS_VALUE; window *= 4) {
        if (av_seek_frame(m_ctx, -1, std::max<int64_t>(0, size - window), AVSEEK_FLAG_BYTE) < 0) break;
        // A packet without a presentation time is a reference picture, shown after
        // the pictures that follow it in the file up to the next one.
        int64_t refDts = AV_NOPTS_VALUE, afterRef = AV_NOPTS_VALUE;
        while (av_read_frame(m_ctx, p) >= 0) {
            if (p->stream_index == s.index) {
                const int64_t d = p->duration > 0 ? p->duration : frame;
                if (p->pts != AV_NOPTS_VALUE) {
                    end = std::max(end == AV_NOPTS_VALUE ? p->pts + d : end, p->pts + d);
                    if (refDts != AV_NOPTS_VALUE) afterRef = std::max(afterRef == AV_NOPTS_VALUE ? p->pts : afterRef, p->pts);
                } else if (p->dts != AV_NOPTS_VALUE) {
                    refDts = p->dts;
                    afterRef = AV_NOPTS_VALUE;
                }
            }
            av_packet_unref(p);
        }
        if (refDts != AV_NOPTS_VALUE) {
            const int64_t refPts = afterRef != AV_NOPTS_VALUE ? afterRef + frame : refDts + frame;
            end = std::max(end == AV_NOPTS_VALUE ? refPts + frame : end, refPts + frame);
        }
        if (window >= size) break;
    }
    av_packet_free(&p);
    av_seek_frame(m_ctx, -1, 0, AVSEEK_FLAG_BYTE);
    m_bAtStart = false;
    return end == AV_NOPTS_VALUE ? 0 : RescaleToTime(end - s.origin, s.timeBase);
}

HRESULT CInputFileSource::GetCurFile(CString* path, AM_MEDIA_TYPE*)
{
    if (!path) return E_POINTER;
    *path = m_path;
    return m_ctx ? S_OK : E_FAIL;
}

int CInputFileSource::GetPinCount() { return (m_video.pin ? 1 : 0) + (m_audio.pin ? 1 : 0); }

CBasePin* CInputFileSource::GetPin(int n)
{
    if (n == 0) return m_video.pin ? m_video.pin : m_audio.pin;
    if (n == 1 && m_video.pin) return m_audio.pin;
    return nullptr;
}

CInputFileSource::Stream* CInputFileSource::StreamOf(int index)
{
    if (m_video.pin && m_video.index == index) return &m_video;
    if (m_audio.pin && m_audio.index == index) return &m_audio;
    return nullptr;
}

CInputFileSource::Stream* CInputFileSource::Reference()
{
    if (m_video.pin && m_video.pin->IsConnected()) return &m_video;
    if (m_audio.pin && m_audio.pin->IsConnected()) return &m_audio;
    return nullptr;
}

REFERENCE_TIME CInputFileSource::ToTime(const Stream& s, int64_t ts) const
{
    return ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : RescaleToTime(ts - s.origin, s.timeBase);
}

// The frame slot a time falls in: frame n covers the half-open stretch around n / rate.
int64_t CInputFileSource::Slot(const Stream& s, REFERENCE_TIME t) const
{
    return av_rescale_rnd(t, s.rate.num, int64_t(s.rate.den) * UNITS, AV_ROUND_NEAR_INF);
}

HRESULT CInputFileSource::Pause()
{
    CAutoLock lock(&m_lock);
    const bool wasStopped = m_State == State_Stopped;
    const HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr) && wasStopped) StartThread();
    return hr;
}

HRESULT CInputFileSource::Stop()
{
    CAutoLock lock(&m_lock);
    // Downstream has stopped already, so a delivery in progress returns at once.
    StopThread();
    return CBaseFilter::Stop();
}

void CInputFileSource::StartThread()
{
    if (!m_ctx || !Reference()) return;
    m_bStopThread = false;
    m_video.ended = m_audio.ended = false;
    m_thread.Create([this] { ThreadProc(); });
}

void CInputFileSource::StopThread()
{
    m_bStopThread = true;
    m_thread.Close();
}

void CInputFileSource::ClearPending()
{
    for (AVPacket* p : m_pending) av_packet_free(&p);
    m_pending.clear();
}

bool CInputFileSource::ReadPacket(AVPacket** pkt)
{
    if (!m_pending.empty()) {
        *pkt = m_pending.front();
        m_pending.pop_front();
        return true;
    }
    *pkt = av_packet_alloc();
    if (!*pkt) return false;
    if (av_read_frame(m_ctx, *pkt) < 0) {
        av_packet_free(pkt);
        return false;
    }
    if (m_bAtStart && m_nFirstStream < 0) {
        m_nFirstStream = (*pkt)->stream_index;
        m_llFirstPos = (*pkt)->pos;
        m_llFirstPts = (*pkt)->pts;
    }
    m_bAtStart = false;
    return true;
}

// Reads on to the reference stream's first key frame after a seek and says whether
// it lies early enough for `t`; what the reference stream had before that key frame
// cannot be decoded and is dropped. The packets read wait in m_pending.
bool CInputFileSource::Landed(const Stream& ref, REFERENCE_TIME t, REFERENCE_TIME margin)
{
    AVPacket* key = nullptr;
    while (!key && m_pending.size() < kMaxPending) {
        AVPacket* p = av_packet_alloc();
        if (!p) break;
        if (av_read_frame(m_ctx, p) < 0) {
            av_packet_free(&p);
            break;
        }
        m_pending.push_back(p);
        if (p->stream_index == ref.index && (p->flags & AV_PKT_FLAG_KEY)) key = p;
    }
    if (!key) return false;
    const REFERENCE_TIME kt = ToTime(ref, key->pts != AV_NOPTS_VALUE ? key->pts : key->dts);
    if (kt == AV_NOPTS_VALUE) return false;
    const bool early = ref.video ? Slot(ref, kt) <= Slot(ref, std::max<REFERENCE_TIME>(t, 0))
                                 : kt <= std::max<REFERENCE_TIME>(t - margin / 2, 0);
    if (!early) return false;
    std::deque<AVPacket*> kept;
    bool seenKey = false;
    for (AVPacket* p : m_pending) {
        if (p == key) seenKey = true;
        if (p->stream_index == ref.index && !seenKey)
            av_packet_free(&p);
        else
            kept.push_back(p);
    }
    m_pending.swap(kept);
    return true;
}

void CInputFileSource::SeekTo(REFERENCE_TIME t)
{
    ClearPending();
    Stream* ref = Reference();
    if (!ref) return;
    if (m_bAtStart && t <= 0) return;
    m_bAtStart = false;
    const REFERENCE_TIME margin = ref->video || ref->intraOnly ? 0 : kSoundPreroll;
    // Back from the position until a key frame early enough comes first: some
    // containers have no index, some land late.
    for (REFERENCE_TIME extra = 0; t > 0; extra = extra ? 2 * extra : UNITS) {
        const REFERENCE_TIME target = t - margin - extra;
        if (target <= 0 || extra > ref->duration) break;
        ClearPending();
        const int64_t ts = ref->origin + av_rescale_q(target, AVRational{1, int(UNITS)}, ref->timeBase);
        if (av_seek_frame(m_ctx, ref->index, ts, AVSEEK_FLAG_BACKWARD) < 0) break;
        if (Landed(*ref, t, margin)) return;
    }
    // A seek to the start time of a sound whose first packets lie before it lands after
    // them, and the decoder misses what they hold over: go back to the first packet, by
    // its byte position when it was the file's first, else (bytes may not be seekable)
    // by the time of an indexed container's first entry.
    if (t <= 0 && !ref->video) {
        if (m_nFirstStream == ref->index && m_llFirstPos >= 0 && m_llFirstPts != AV_NOPTS_VALUE &&
            m_llFirstPts < ref->origin) {
            ClearPending();
            if (av_seek_frame(m_ctx, -1, m_llFirstPos, AVSEEK_FLAG_BYTE) >= 0 && Landed(*ref, INT64_MAX / 4, margin)) return;
        }
        AVStream* st = m_ctx->streams[ref->index];
        const AVIndexEntry* e = avformat_index_get_entries_count(st) > 0 ? avformat_index_get_entry(st, 0) : nullptr;
        if (e && e->timestamp < ref->origin) {
            ClearPending();
            if (av_seek_frame(m_ctx, ref->index, e->timestamp, AVSEEK_FLAG_BACKWARD) >= 0 && Landed(*ref, INT64_MAX / 4, margin))
                return;
        }
    }
    // From the start of the stream, and failing that from the first byte.
    ClearPending();
    if (avformat_seek_file(m_ctx, ref->index, INT64_MIN, ref->origin, ref->origin, 0) >= 0 && Landed(*ref, t, margin))
        return;
    ClearPending();
    av_seek_frame(m_ctx, -1, 0, AVSEEK_FLAG_BYTE);
    Landed(*ref, INT64_MAX / 4, margin);
}

void CInputFileSource::DeliverPacket(Stream& s, AVPacket* pkt, bool first)
{
    CMediaSample* raw = nullptr;
    if (FAILED(s.pin->GetDeliveryBuffer(&raw, nullptr, nullptr, 0))) {
        s.ended = true;
        return;
    }
    CComPtr<CMediaSample> sample;
    sample.Attach(raw);
    sample->SetPointer(pkt->data, pkt->size);
    const REFERENCE_TIME pts = ToTime(s, pkt->pts), dts = ToTime(s, pkt->dts);
    if (pts != AV_NOPTS_VALUE) {
        const REFERENCE_TIME stop = pts + std::max<REFERENCE_TIME>(RescaleToTime(pkt->duration, s.timeBase), 1);
        sample->SetTime(&pts, &stop);
    }
    if (dts != AV_NOPTS_VALUE) sample->SetMediaTime(&dts, nullptr);
    sample->SetSyncPoint((pkt->flags & AV_PKT_FLAG_KEY) ? TRUE : FALSE);
    sample->SetDiscontinuity(first ? TRUE : FALSE);
    const HRESULT hr = s.pin->Deliver(sample);
    // A failed stream downstream (a decoding error) ends like its end.
    if (FAILED(hr)) EndStream(s);
}

void CInputFileSource::EndStream(Stream& s)
{
    if (s.ended) return;
    s.ended = true;
    if (!m_bStopThread) s.pin->DeliverEndOfStream();
}

void CInputFileSource::ThreadProc()
{
    SeekTo(m_rtStart);
    Stream* streams[2] = {&m_video, &m_audio};
    int live = 0;
    for (Stream* s : streams) {
        if (s->pin && s->pin->IsConnected()) {
            s->pin->DeliverNewSegment(m_rtStart, m_rtStop, 1.0);
            ++live;
        } else {
            s->ended = true;
        }
    }
    bool first[2] = {true, true};
    while (!m_bStopThread && live > 0) {
        AVPacket* pkt = nullptr;
        if (!ReadPacket(&pkt)) break;
        Stream* s = StreamOf(pkt->stream_index);
        if (s && !s->ended) {
            const REFERENCE_TIME t = ToTime(*s, pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts);
            if (t != AV_NOPTS_VALUE && t >= m_rtStop && m_rtStop != INT64_MAX) {
                EndStream(*s);
            } else {
                if (t != AV_NOPTS_VALUE && s == Reference()) m_rtCurrent = t;
                const int i = s == &m_video ? 0 : 1;
                DeliverPacket(*s, pkt, first[i]);
                first[i] = false;
            }
            if (s->ended) --live;
        }
        av_packet_free(&pkt);
    }
    // The file's end, a read error or a truncated file: every stream ends here.
    for (Stream* s : streams)
        if (s->pin && !s->ended) EndStream(*s);
}

HRESULT CInputFileSource::IsFormatSupported(const GUID* format)
{
    if (!format) return E_POINTER;
    if (*format == TIME_FORMAT_MEDIA_TIME) return S_OK;
    return *format == TIME_FORMAT_FRAME && m_video.pin ? S_OK : S_FALSE;
}

HRESULT CInputFileSource::SetTimeFormat(const GUID* format)
{
    if (IsFormatSupported(format) != S_OK) return E_INVALIDARG;
    m_timeFormat = *format;
    return S_OK;
}

HRESULT CInputFileSource::GetTimeFormat(GUID* format)
{
    if (!format) return E_POINTER;
    *format = m_timeFormat;
    return S_OK;
}

LONGLONG CInputFileSource::FramesToTime(LONGLONG frames) const
{
    return m_timeFormat == TIME_FORMAT_FRAME ? av_rescale(frames, m_video.duration, m_video.frameCount) : frames;
}

LONGLONG CInputFileSource::TimeToFrames(LONGLONG t) const
{
    return m_timeFormat == TIME_FORMAT_FRAME ? av_rescale(t, m_video.frameCount, m_video.duration) : t;
}

HRESULT CInputFileSource::GetDuration(LONGLONG* duration)
{
    if (!duration) return E_POINTER;
    if (m_timeFormat == TIME_FORMAT_FRAME) {
        *duration = m_video.frameCount;
        return S_OK;
    }
    // The streams in use decide; with none connected, all of them.
    const Stream* ref = Reference();
    *duration = ref ? ref->duration : std::max(m_video.pin ? m_video.duration : 0, m_audio.pin ? m_audio.duration : 0);
    if (m_video.pin && m_audio.pin && m_video.pin->IsConnected() && m_audio.pin->IsConnected())
        *duration = std::max(m_video.duration, m_audio.duration);
    return S_OK;
}

HRESULT CInputFileSource::GetStopPosition(LONGLONG* stop)
{
    if (!stop) return E_POINTER;
    if (m_rtStop == INT64_MAX) return GetDuration(stop);
    *stop = TimeToFrames(m_rtStop);
    return S_OK;
}

HRESULT CInputFileSource::GetCurrentPosition(LONGLONG* current)
{
    if (!current) return E_POINTER;
    *current = TimeToFrames(m_rtCurrent);
    return S_OK;
}

HRESULT CInputFileSource::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    CAutoLock lock(&m_lock);
    const bool streaming = m_thread.ThreadExists();
    if (streaming) {
        // Release whatever holds the stream downstream, end the thread, then restart it.
        for (Stream* s : {&m_video, &m_audio})
            if (s->pin && s->pin->IsConnected()) s->pin->DeliverBeginFlush();
        StopThread();
        for (Stream* s : {&m_video, &m_audio})
            if (s->pin && s->pin->IsConnected()) s->pin->DeliverEndFlush();
        NotifyEvent(EC_STREAMS_FLUSHED, 0, 0);
    }
    if (current && (currentFlags & AM_SEEKING_AbsolutePositioning)) m_rtStart = std::max<LONGLONG>(0, FramesToTime(*current));
    if (stop && (stopFlags & AM_SEEKING_AbsolutePositioning)) {
        LONGLONG duration = 0;
        GetDuration(&duration);
        m_rtStop = *stop >= duration ? INT64_MAX : FramesToTime(*stop);
    }
    m_rtCurrent = m_rtStart;
    if (streaming && m_State != State_Stopped) StartThread();
    return S_OK;
}
