#pragma once
// Decodes the packets of an intra-only video codec without threads of its own on
// several codec instances at once: packet k goes to instance k mod N, and the pictures
// come back in packet order, up to N packets behind. Each picture depends on its own
// packet alone, so they are the pictures one instance would make.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

class CIntraDecoderPool {
public:
    CIntraDecoderPool();
    ~CIntraDecoderPool();
    CIntraDecoderPool(const CIntraDecoderPool&) = delete;
    CIntraDecoderPool& operator=(const CIntraDecoderPool&) = delete;

    // The codecs a pool speeds up: video, every frame a key frame, no frames held back
    // and no threads of their own.
    static bool Suits(const AVCodec* codec);
    // Opens `instances` instances from the stream's parameters; false, with none left
    // open, when one cannot be opened.
    bool Open(const AVCodec* codec, const AVCodecParameters* par, AVRational timebase, int instances);
    void Close();
    bool IsOpen() const { return !m_slots.empty(); }

    // True when every instance holds a packet whose picture was not taken yet.
    bool Full() const { return m_nPending == int(m_slots.size()); }
    bool Pending() const { return m_nPending > 0; }
    // Hands the packet (its bytes copied) to the next instance; Full() must be false.
    void Submit(const AVPacket* pkt);
    // Waits for the oldest packet's picture and moves it into `frame`: 0 with a picture,
    // AVERROR(EAGAIN) when the packet gave none, another negative code on a decoding error.
    int TakeOldest(AVFrame* frame);
    // Drops every packet and picture not taken yet and resets the instances.
    void Discard();

private:
    struct Slot;
    void Work(Slot* slot);

    std::vector<std::unique_ptr<Slot>> m_slots;
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_bStop = false;
    int m_nNext = 0;     // the slot the next packet goes to
    int m_nPending = 0;  // packets handed over whose pictures were not taken
};
