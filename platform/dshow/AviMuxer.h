#pragma once
// An AVI file laid out by libavformat: one video stream (a codec's frames, or DIBs
// of 16 or 24 bits stored bottom-up as AVI keeps them, 8 bits top-down with their
// palette) and sound streams, written
// through a byte-stream sink. Streams are described by the formats the graph's media
// types carry: a bitmap header or a WAVEFORMATEX, each followed by the codec's data.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/dshow/ByteStreamSink.h"
#include "platform/framework/String.h"
#include "platform/win/WaveFormat.h"

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

class CAviMuxer {
public:
    CAviMuxer();
    ~CAviMuxer();
    CAviMuxer(const CAviMuxer&) = delete;
    CAviMuxer& operator=(const CAviMuxer&) = delete;

    // bitmap: header and codec data; palette (256 RGBQUADs) for 8-bit DIBs; rate as a fraction.
    // The stream's number, or -1 when the format is not one the file can hold.
    int AddVideoStream(const BYTE* bitmap, size_t size, const RGBQUAD* palette, int rateNum, int rateDen);
    int AddAudioStream(const BYTE* waveFormat, size_t size);

    // Writes the file header; false when the streams or the sink fail.
    bool Start(CByteStreamSink* sink);
    bool IsStarted() const { return m_bStarted; }
    // One frame (packet) of a video stream, or one piece of a sound stream lasting `samples`.
    bool WriteVideo(int stream, const BYTE* data, size_t size, bool keyFrame);
    bool WriteAudio(int stream, const BYTE* data, size_t size, int64_t samples);
    // Writes what is held back and the index; false when anything failed on the way.
    bool Finish();
    bool HasFailed() const { return m_bFailed; }
    CString GetError() const { return m_strError; }

private:
    bool Write(int stream, const BYTE* data, size_t size, bool keyFrame, int64_t duration);
    bool Fail(const CString& why);
    static int WritePacket(void* opaque, uint8_t* buf, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    std::mutex m_lock;  // streams arrive on their own threads
    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    AVPacket* m_packet = nullptr;
    CByteStreamSink* m_sink = nullptr;
    std::vector<int64_t> m_next;  // per stream: the time stamp of its next packet
    std::vector<BYTE> m_palette;  // for the first frame of an 8-bit stream
    int m_nFlipStream = -1;       // the 8-bit stream, stored top-down
    int m_nFlipStride = 0;
    bool m_bStarted = false;
    bool m_bFinished = false;
    bool m_bFailed = false;
    CString m_strError;
};
