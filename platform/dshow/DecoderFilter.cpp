#include "platform/dshow/DecoderFilter.h"

#include <algorithm>
#include <thread>

#include "platform/dshow/FFmpegTypes.h"

CDecoderFilter::CDecoderFilter(const CString& name, const CLSID& clsid, int maxThreads)
    : CTransformFilter(name, clsid), m_maxThreads(maxThreads)
{
}

CDecoderFilter::~CDecoderFilter()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
}

bool CDecoderFilter::OpenCodec()
{
    if (m_codec) return true;
    const AVCodecParameters* par = StreamParametersOf(m_pInput->CurrentMediaType());
    const AVCodec* codec = par ? avcodec_find_decoder(par->codec_id) : nullptr;
    if (!codec) return false;
    if (!m_frame) m_frame = av_frame_alloc();
    if (!m_packet) m_packet = av_packet_alloc();
    m_codec = avcodec_alloc_context3(codec);
    if (!m_codec || !m_frame || !m_packet || avcodec_parameters_to_context(m_codec, par) < 0) {
        avcodec_free_context(&m_codec);
        return false;
    }
    // Samples are stamped in 100 ns units.
    m_codec->pkt_timebase = AVRational{1, int(UNITS)};
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(m_maxThreads)));
    m_codec->thread_count = threads;
    if (avcodec_open2(m_codec, codec, nullptr) < 0) {
        avcodec_free_context(&m_codec);
        return false;
    }
    // Without a pool the one instance decodes every packet (opening sets the count of
    // a codec without threads back to 1).
    if (threads > 1 && CIntraDecoderPool::Suits(codec)) m_pool.Open(codec, par, m_codec->pkt_timebase, threads);
    return true;
}

bool CDecoderFilter::Restart()
{
    // A flush keeps some of a sound decoder's state (the last window's shape), so the
    // first frames after it would differ from a fresh start's: sound is opened anew.
    if (m_bReopenOnRestart && m_bUsed) avcodec_free_context(&m_codec);
    if (!OpenCodec()) return false;
    avcodec_flush_buffers(m_codec);
    m_bUsed = false;
    return true;
}

HRESULT CDecoderFilter::StartStreaming()
{
    if (!Restart()) return E_FAIL;
    m_pool.Discard();
    ResetNumbering(0);
    m_bFailed = m_bDecoded = false;
    return S_OK;
}

HRESULT CDecoderFilter::BreakConnect(PIN_DIRECTION dir)
{
    if (dir == PINDIR_INPUT) {
        m_pool.Close();
        avcodec_free_context(&m_codec);
    }
    return S_OK;
}

HRESULT CDecoderFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate)
{
    {
        CAutoLock lock(&m_csReceive);
        // The pictures of packets before the new segment go out first, as one instance
        // would have given them already.
        while (m_pool.Pending() && !m_bFailed)
            if (TakePooled() == E_FAIL) Fail();
        m_pool.Discard();
        ResetNumbering(tStart);
        m_bFailed = m_bDecoded = false;
    }
    return CTransformFilter::NewSegment(tStart, tStop, rate);
}

HRESULT CDecoderFilter::EndFlush()
{
    {
        CAutoLock lock(&m_csReceive);
        if (m_codec) Restart();
        m_pool.Discard();
        ResetNumbering(0);
        m_bFailed = m_bDecoded = false;
    }
    return CTransformFilter::EndFlush();
}

HRESULT CDecoderFilter::Decode(const AVPacket* pkt)
{
    // A stream cut at a seek may begin with a broken packet: errors count only
    // once a frame has come out since the stream (re)started.
    m_bUsed = true;
    int err = avcodec_send_packet(m_codec, pkt);
    if (err < 0 && err != AVERROR(EAGAIN) && err != AVERROR_EOF) return m_bDecoded ? E_FAIL : S_OK;
    for (;;) {
        err = avcodec_receive_frame(m_codec, m_frame);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return S_OK;
        if (err < 0) return m_bDecoded ? E_FAIL : S_OK;
        m_bDecoded = true;
        const HRESULT hr = TakeFrame(m_frame);
        av_frame_unref(m_frame);
        if (hr != S_OK) return hr;
    }
}

HRESULT CDecoderFilter::TakePooled()
{
    const int err = m_pool.TakeOldest(m_frame);
    if (err == AVERROR(EAGAIN)) return S_OK;
    // As for one instance: errors count once a frame has come out.
    if (err < 0) return m_bDecoded ? E_FAIL : S_OK;
    m_bDecoded = true;
    const HRESULT hr = TakeFrame(m_frame);
    av_frame_unref(m_frame);
    return hr;
}

HRESULT CDecoderFilter::Fail()
{
    m_bFailed = true;
    Drained();
    m_pOutput->DeliverEndOfStream();
    return E_FAIL;
}

HRESULT CDecoderFilter::Receive(CMediaSample* in)
{
    CAutoLock lock(&m_csReceive);
    if (m_bFailed) return E_FAIL;
    if (!m_codec) return E_UNEXPECTED;
    AVPacket* pkt = m_packet;
    pkt->data = in->Pointer();
    pkt->size = in->GetActualDataLength();
    REFERENCE_TIME start, stop;
    LONGLONG mstart, mstop;
    pkt->pts = SUCCEEDED(in->GetTime(&start, &stop)) ? start : AV_NOPTS_VALUE;
    pkt->dts = SUCCEEDED(in->GetMediaTime(&mstart, &mstop)) ? mstart : AV_NOPTS_VALUE;
    if (in->IsSyncPoint()) pkt->flags |= AV_PKT_FLAG_KEY;
    HRESULT hr = S_OK;
    if (m_pool.IsOpen()) {
        // The oldest picture leaves before a new packet goes in, so no instance waits.
        while (m_pool.Full() && hr == S_OK) hr = TakePooled();
        if (hr == S_OK) {
            m_pool.Submit(pkt);
            m_bUsed = true;
        }
    } else {
        hr = Decode(pkt);
    }
    av_packet_unref(pkt);
    // A decoding error ends the stream as its end would.
    return hr == E_FAIL ? Fail() : hr;
}

HRESULT CDecoderFilter::EndOfStream()
{
    CAutoLock lock(&m_csReceive);
    if (m_bFailed) return S_OK;
    while (m_pool.Pending()) {
        if (TakePooled() == E_FAIL) {
            Fail();
            return S_OK;
        }
    }
    if (m_codec) {
        // Drain what the decoder still holds.
        if (Decode(nullptr) == E_FAIL) {
            Fail();
            return S_OK;
        }
        avcodec_flush_buffers(m_codec);
    }
    Drained();
    return m_pOutput->DeliverEndOfStream();
}
