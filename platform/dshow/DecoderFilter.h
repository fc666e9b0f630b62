#pragma once
// The common part of the two decoders: opening the stream's codec, feeding it one
// packet per sample, draining it at the end of the stream, and ending the stream
// on a decoding error as its end would (once the stream has given a frame: the
// first packets after a seek may be cut). A decoder derives from CDecoderFilter and
// implements TakeFrame (one decoded frame), ResetNumbering (a new position) and,
// if it holds frames back, Drained (the stream's end, before it goes downstream).
extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/dshow/IntraDecoderPool.h"
#include "platform/dshow/TransformFilter.h"

class CDecoderFilter : public CTransformFilter {
public:
    ~CDecoderFilter() override;

    HRESULT Receive(CMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate) override;
    HRESULT StartStreaming() override;
    HRESULT BreakConnect(PIN_DIRECTION dir) override;

protected:
    CDecoderFilter(const CString& name, const CLSID& clsid, int maxThreads);
    virtual HRESULT TakeFrame(AVFrame* frame) = 0;
    virtual void ResetNumbering(REFERENCE_TIME t) = 0;
    virtual void Drained() {}
    // The codec of the connected input, opened once.
    bool OpenCodec();

    AVCodecContext* m_codec = nullptr;
    bool m_bReopenOnRestart = false; // a new stream gets a fresh codec, not a flushed one

private:
    bool Restart();
    HRESULT Decode(const AVPacket* pkt);
    // Hands the oldest picture of the pool to TakeFrame.
    HRESULT TakePooled();
    HRESULT Fail();

    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;  // points into each sample in turn
    // Intra-only codecs without threads of their own decode on several instances.
    CIntraDecoderPool m_pool;
    int m_maxThreads;
    bool m_bFailed = false;
    bool m_bDecoded = false; // a frame came out since the stream (re)started
    bool m_bUsed = false;    // the codec was given a packet since it was opened or flushed
};
