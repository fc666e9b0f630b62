/*
 * Translates bitmap and wave headers into libavformat streams, and frames into time-stamped
 * packets, whose bytes come back through WritePacket and Seek into the sink. Streams have to be
 * added first, then come Start, the writes and Finish; Start closes the list of streams. Adding,
 * writing and finishing take m_lock, so streams on different threads share one packet and one
 * output context. The first failure is kept by Fail and makes later writes return false.
 */
#include "platform/dshow/AviMuxer.h"

#include <algorithm>
#include <cstring>

#include "platform/dshow/FormatBytes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace {
constexpr int kIoBufferSize = 1 << 16;
// Tells libavformat that raw DIB rows run bottom-up, as the file then says.
constexpr char kBottomUp[] = "BottomUp";

bool SetExtradata(AVCodecParameters* par, const BYTE* data, size_t size)
{
    if (size == 0) return true;
    // The zeroed padding is required by libavcodec, whose readers may run past the end of the
    // data. The block comes from libavutil's allocator because the codec parameters free it.
    par->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata) return false;
    std::memcpy(par->extradata, data, size);
    par->extradata_size = int(size);
    return true;
}
}  // namespace

CAviMuxer::CAviMuxer()
{
    // On failure m_format stays null, which the Add methods and Start test for.
    avformat_alloc_output_context2(&m_format, nullptr, "avi", nullptr);
    m_packet = av_packet_alloc();
}

CAviMuxer::~CAviMuxer()
{
    // The buffer is freed through the context, since libavformat may have replaced the one given
    // in Start. Freeing the context does not free the buffer, and the format context leaves custom
    // I/O to its owner.
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    avformat_free_context(m_format);
    av_packet_free(&m_packet);
}

int CAviMuxer::AddVideoStream(const BYTE* bitmap, size_t size, const RGBQUAD* palette, int rateNum, int rateDen)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_format || m_bStarted || size < sizeof(BITMAPINFOHEADER) || rateNum <= 0 || rateDen <= 0) return -1;
    const LONG width = LONG(GetLE(bitmap + 4, 4));
    const LONG height = LONG(GetLE(bitmap + 8, 4));
    const WORD bits = WORD(GetLE(bitmap + 14, 2));
    const DWORD compression = GetLE(bitmap + 16, 4);
    // A negative height, which marks a top-down DIB, is refused here; the rest of the code relies
    // on rows arriving bottom-up.
    if (width <= 0 || height <= 0) return -1;
    AVStream* st = avformat_new_stream(m_format, nullptr);
    if (!st) return -1;
    AVCodecParameters* par = st->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->width = width;
    par->height = height;
    par->bits_per_coded_sample = bits;
    if (compression == BI_RGB) {
        if (bits != 8 && bits != 16 && bits != 24) return -1;
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        // An uncompressed 16-bit DIB has 5 bits per colour, hence RGB555 and not 565.
        par->format = bits == 8 ? AV_PIX_FMT_PAL8 : bits == 16 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
        if (bits == 8) {
            // libavformat keeps a palette only in a top-down 8-bit stream: its rows are turned over.
            m_palette.assign(AVPALETTE_SIZE, 0);
            if (palette) std::memcpy(m_palette.data(), palette, AVPALETTE_SIZE);
            m_nFlipStream = st->index;
            // DIB rows are padded to a multiple of 4 bytes: a width of 101 gives a stride of 104.
            m_nFlipStride = int(((int64_t(width) + 3) & ~int64_t(3)));
        } else if (!SetExtradata(par, reinterpret_cast<const BYTE*>(kBottomUp), sizeof kBottomUp)) {
            return -1;
        }
    } else {
        const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
        par->codec_id = av_codec_get_id(tags, compression);
        par->codec_tag = compression;
        if (par->codec_id == AV_CODEC_ID_NONE) return -1;
        // Codec data starts behind the header's own stated size, but never before the fixed header
        // ends. A stated size of 40 in a 78-byte format leaves 38 bytes; one reaching the end or
        // beyond leaves none.
        const size_t header = std::max<size_t>(sizeof(BITMAPINFOHEADER), GetLE(bitmap, 4));
        if (header < size && !SetExtradata(par, bitmap + header, size - header)) return -1;
    }
    // One tick is one frame, the inverse of the rate, so WriteVideo can pass a duration of 1: 25/1
    // gives ticks of 1/25 s.
    st->time_base = AVRational{rateDen, rateNum};
    st->avg_frame_rate = AVRational{rateNum, rateDen};
    m_next.push_back(0);
    return st->index;
}

int CAviMuxer::AddAudioStream(const BYTE* waveFormat, size_t size)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_format || m_bStarted || size < sizeof(WAVEFORMATEX)) return -1;
    const WORD tag = WORD(GetLE(waveFormat, 2));
    const WORD channels = WORD(GetLE(waveFormat + 2, 2));
    const DWORD rate = GetLE(waveFormat + 4, 4);
    const DWORD bytesPerSecond = GetLE(waveFormat + 8, 4);
    const WORD blockAlign = WORD(GetLE(waveFormat + 12, 2));
    const WORD bits = WORD(GetLE(waveFormat + 14, 2));
    // The stated count of extra bytes is capped by what is present: 20 stated with 12 behind the
    // header gives 12.
    const size_t extra = std::min<size_t>(GetLE(waveFormat + 16, 2), size - sizeof(WAVEFORMATEX));
    if (channels < 1 || channels > 2 || rate < 1 || rate > 384000 || blockAlign == 0) return -1;
    AVStream* st = avformat_new_stream(m_format, nullptr);
    if (!st) return -1;
    AVCodecParameters* par = st->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    if (tag == WAVE_FORMAT_PCM) {
        if (bits != 8 && bits != 16) return -1;
        par->codec_id = bits == 8 ? AV_CODEC_ID_PCM_U8 : AV_CODEC_ID_PCM_S16LE;
    } else {
        const AVCodecTag* const tags[] = {avformat_get_riff_audio_tags(), nullptr};
        par->codec_id = av_codec_get_id(tags, tag);
        if (par->codec_id == AV_CODEC_ID_NONE) return -1;
    }
    par->codec_tag = tag;
    par->sample_rate = int(rate);
    av_channel_layout_default(&par->ch_layout, channels);
    par->block_align = blockAlign;
    par->bit_rate = int64_t(bytesPerSecond) * 8;
    par->bits_per_coded_sample = bits;
    // No encoder is opened here to supply the samples per frame, so they are set by codec and
    // rate: MP3 at 22050 Hz has 576, at 44100 Hz 1152.
    if (par->codec_id == AV_CODEC_ID_MP2 || par->codec_id == AV_CODEC_ID_MP3)
        par->frame_size = par->codec_id == AV_CODEC_ID_MP3 && rate < 32000 ? 576 : 1152;
    if (!SetExtradata(par, waveFormat + sizeof(WAVEFORMATEX), extra)) return -1;
    // One tick is one sample, so the sample count given to WriteAudio serves directly as the
    // duration.
    st->time_base = AVRational{1, int(rate)};
    m_next.push_back(0);
    return st->index;
}

bool CAviMuxer::Fail(const CString& why)
{
    // Later failures are often only results of the first, so the first reason is the one kept.
    // Callers hold m_lock.
    if (!m_bFailed) m_strError = why;
    m_bFailed = true;
    return false;
}

int CAviMuxer::WritePacket(void* opaque, uint8_t* buf, int size)
{
    CAviMuxer* self = static_cast<CAviMuxer*>(opaque);
    return self->m_sink->WriteBytes(buf, size_t(size)) ? size : AVERROR(EIO);
}

int64_t CAviMuxer::Seek(void* opaque, int64_t offset, int whence)
{
    CAviMuxer* self = static_cast<CAviMuxer*>(opaque);
    CByteStreamSink* sink = self->m_sink;
    // The force bit is only a hint and is masked off. A size query answers without moving the
    // sink; the other cases turn the offset into an absolute position, which is also the result
    // libavformat expects.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return sink->Length();
    case SEEK_SET: break;
    case SEEK_CUR: offset += sink->Position(); break;
    case SEEK_END: offset += sink->Length(); break;
    default: return AVERROR(EINVAL);
    }
    return sink->SeekTo(offset) ? offset : AVERROR(EIO);
}

bool CAviMuxer::Start(CByteStreamSink* sink)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bStarted) return !m_bFailed;
    // Set before the checks, so even a failed Start is final: a second call only reports the first
    // result.
    m_bStarted = true;
    if (!m_format || !m_packet || !sink || m_format->nb_streams == 0) return Fail("no streams to write");
    // Borrowed, not owned: the sink has to stay alive until Finish has returned.
    m_sink = sink;
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    m_io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &CAviMuxer::WritePacket,
                                       &CAviMuxer::Seek)
                  : nullptr;
    if (!m_io) {
        // Until a context exists the buffer still belongs to this method; freeing null does
        // nothing.
        av_free(buffer);
        return Fail("out of memory");
    }
    // The AVI writer goes back to fill in sizes that are known only later.
    m_io->seekable = AVIO_SEEKABLE_NORMAL;
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_write_header(m_format, nullptr) < 0) return Fail("the file header could not be written");
    return true;
}

bool CAviMuxer::WriteVideo(int stream, const BYTE* data, size_t size, bool keyFrame)
{
    return Write(stream, data, size, keyFrame, 1);
}

bool CAviMuxer::WriteAudio(int stream, const BYTE* data, size_t size, int64_t samples)
{
    return Write(stream, data, size, true, samples);
}

bool CAviMuxer::Write(int stream, const BYTE* data, size_t size, bool keyFrame, int64_t duration)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bFailed || m_bFinished || !m_bStarted) return false;
    if (stream < 0 || size_t(stream) >= m_next.size()) return Fail("no such stream");
    // The packet gets its own copy, because libavformat may hold it for interleaving after the
    // caller's data is gone.
    if (av_new_packet(m_packet, int(size)) < 0) return Fail("out of memory");
    if (stream == m_nFlipStream) {
        const size_t stride = size_t(m_nFlipStride), rows = size / stride;
        // Turns the rows over: of three rows, the first written is source row 2, then 1, then 0.
        for (size_t r = 0; r < rows; ++r) std::memcpy(m_packet->data + r * stride, data + (rows - 1 - r) * stride, stride);
    } else if (size) {
        std::memcpy(m_packet->data, data, size);
    }
    m_packet->stream_index = stream;
    // Stamps come from a running sum, not from the graph's times: video counts 0, 1, 2, and sound
    // in pieces of 1024 samples counts 0, 1024, 2048.
    m_packet->pts = m_packet->dts = m_next[size_t(stream)];
    m_packet->duration = duration;
    m_packet->flags = keyFrame ? AV_PKT_FLAG_KEY : 0;
    m_next[size_t(stream)] += duration;
    // The palette goes along once, with the first 8-bit frame, and is then cleared.
    if (!m_palette.empty() && m_format->streams[stream]->codecpar->format == AV_PIX_FMT_PAL8) {
        uint8_t* side = av_packet_new_side_data(m_packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
        if (side) std::memcpy(side, m_palette.data(), AVPALETTE_SIZE);
        m_palette.clear();
    }
    // Packets are ordered across streams by time, so one may be held until the others catch up.
    // The call takes over the packet's data, leaving m_packet free for reuse.
    const int written = av_interleaved_write_frame(m_format, m_packet);
    av_packet_unref(m_packet);
    return written >= 0 || Fail("the movie file could not be written");
}

bool CAviMuxer::Finish()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bFinished) return !m_bFailed;
    m_bFinished = true;
    if (!m_bStarted || m_bFailed) return false;
    // Writes out the held packets and the index, so it comes before the flush.
    if (av_write_trailer(m_format) < 0) return Fail("the movie file could not be finished");
    avio_flush(m_io);
    // Errors from WritePacket during buffered output are recorded in the context, so they are
    // checked once the last bytes are flushed.
    if (m_io->error < 0) return Fail("the movie file could not be written");
    return true;
}
