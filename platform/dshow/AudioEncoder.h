#pragma once
// One sound compressor at work: PCM of 8 or 16 bits in, packets of its codec out,
// through libavcodec (libswresample brings the samples to the encoder's layout).
#include <memory>
#include <vector>

#include "platform/dshow/CompressorCatalogue.h"
#include "platform/dshow/EncodedPacket.h"
#include "platform/framework/String.h"
#include "platform/win/WaveFormat.h"

struct AVAudioFifo;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

class CAudioEncoder {
public:
    // Null, and `error` set, when the compressor cannot take this sound.
    static std::unique_ptr<CAudioEncoder> Open(const CompressorEntry& entry, const WAVEFORMATEX& pcm, CString* error);
    ~CAudioEncoder();
    CAudioEncoder(const CAudioEncoder&) = delete;
    CAudioEncoder& operator=(const CAudioEncoder&) = delete;

    // The compressed format: a WAVEFORMATEX naming the codec, then the codec's own data.
    const std::vector<BYTE>& GetFormat() const { return m_format; }

    // Whole PCM samples of the input format; their packets, now or later, go to sink.
    bool Encode(const BYTE* pcm, size_t bytes, const PacketSink& sink);
    // The last samples (a short codec frame is filled with silence) and held packets.
    bool Finish(const PacketSink& sink);

private:
    CAudioEncoder() = default;
    bool SendFrames(bool last, const PacketSink& sink);
    bool Drain(const PacketSink& sink);

    AVCodecContext* m_codec = nullptr;
    SwrContext* m_swr = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    WAVEFORMATEX m_pcm = {};
    int m_nFrameSize = 0;
    int64_t m_nSamples = 0;  // samples handed to the encoder
    uint8_t** m_converted = nullptr;
    int m_nConvertedRoom = 0;
    bool m_bFinished = false;
    std::vector<BYTE> m_format;
};
