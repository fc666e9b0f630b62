/*
 * Turns PCM blocks into packets of a libavcodec encoder. Open checks the PCM, sets up the codec,
 * the sample converter, the FIFO and the reusable frame, and composes the wave format of the
 * result. Encode converts each block and stores it in the FIFO; SendFrames cuts the FIFO into
 * codec frames, and Drain gives the finished packets to the sink. Finish must come last, since it
 * puts the codec into its draining state.
 */
#include "platform/dshow/AudioEncoder.h"

#include <algorithm>
#include <cstring>

#include "platform/dshow/FormatBytes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace {
// Samples a frame carries for codecs that take any number.
constexpr int kFreeFrameSize = 1024;

// Prefers the first 16-bit format in the codec's list, interleaved or planar, and otherwise takes
// the first listed. A codec without a list gets interleaved 16-bit.
AVSampleFormat PickSampleFormat(const AVCodec& codec)
{
    if (!codec.sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P) return *f;
    return codec.sample_fmts[0];
}

bool TakesRate(const AVCodec& codec, int rate)
{
    // No list means the codec states no restriction; the open call still has the final word.
    if (!codec.supported_samplerates) return true;
    for (const int* r = codec.supported_samplerates; *r; ++r)
        if (*r == rate) return true;
    return false;
}

// Bits a second of the MPEG layers: a common rate of their tables at either sample-rate family.
int64_t MpegBitRate(AVCodecID id, const WAVEFORMATEX& pcm)
{
    // Stereo at 44100 Hz gets 192000 for MP2 and 128000 for MP3; MP2 mono at 22050 Hz gets 64000.
    const bool low = pcm.nSamplesPerSec < 32000;
    if (id == AV_CODEC_ID_MP2) return (low ? 64000 : 96000) * int64_t(pcm.nChannels);
    return 64000 * int64_t(pcm.nChannels);
}

}  // namespace

std::unique_ptr<CAudioEncoder> CAudioEncoder::Open(const CompressorEntry& entry, const WAVEFORMATEX& pcm,
                                                   CString* error)
{
    auto fail = [error](const CString& why) {
        if (error) *error = why;
        return nullptr;
    };
    const AVCodec* codec = avcodec_find_encoder_by_name(entry.encoderName);
    if (!codec) return fail(CString("no encoder for ") + entry.friendlyName);
    if (pcm.wFormatTag != WAVE_FORMAT_PCM || (pcm.nChannels != 1 && pcm.nChannels != 2) ||
        (pcm.wBitsPerSample != 8 && pcm.wBitsPerSample != 16) || pcm.nSamplesPerSec < 1 ||
        pcm.nSamplesPerSec > 384000 || pcm.nBlockAlign != pcm.nChannels * pcm.wBitsPerSample / 8)
        return fail("sound is not 8- or 16-bit PCM in one or two channels");
    if (!TakesRate(*codec, int(pcm.nSamplesPerSec)))
        return fail(CString(entry.friendlyName) + " does not take " + std::to_string(DWORD(pcm.nSamplesPerSec)) + " Hz");

    // From here on the destructor releases whatever has been built, so a failure return needs no
    // clean-up of its own.
    std::unique_ptr<CAudioEncoder> e(new CAudioEncoder);
    e->m_pcm = pcm;
    AVCodecContext* c = e->m_codec = avcodec_alloc_context3(codec);
    e->m_frame = av_frame_alloc();
    e->m_packet = av_packet_alloc();
    if (!c || !e->m_frame || !e->m_packet) return fail("out of memory");
    c->sample_fmt = PickSampleFormat(*codec);
    c->sample_rate = int(pcm.nSamplesPerSec);
    av_channel_layout_default(&c->ch_layout, pcm.nChannels);
    // One tick is one sample, which lets SendFrames use its sample count as the timestamp.
    c->time_base = AVRational{1, c->sample_rate};
    if (codec->id == AV_CODEC_ID_MP2 || codec->id == AV_CODEC_ID_MP3) c->bit_rate = MpegBitRate(codec->id, pcm);
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0) return fail(CString(entry.friendlyName) + ": " + CodecErrorText(opened));
    e->m_nFrameSize = c->frame_size > 0 ? c->frame_size : kFreeFrameSize;

    AVChannelLayout layout;
    av_channel_layout_default(&layout, pcm.nChannels);
    const AVSampleFormat in = pcm.wBitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    if (swr_alloc_set_opts2(&e->m_swr, &c->ch_layout, c->sample_fmt, c->sample_rate, &layout, in, c->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(e->m_swr) < 0)
        return fail("no sample conversion to the compressor's format");
    // The starting size is no limit, as the FIFO grows when written to.
    e->m_fifo = av_audio_fifo_alloc(c->sample_fmt, pcm.nChannels, e->m_nFrameSize * 2);
    e->m_frame->format = c->sample_fmt;
    e->m_frame->nb_samples = e->m_nFrameSize;
    av_channel_layout_copy(&e->m_frame->ch_layout, &c->ch_layout);
    e->m_frame->sample_rate = c->sample_rate;
    // The buffer is sized from the format, sample count and layout set just above, so they must
    // come first.
    if (!e->m_fifo || av_frame_get_buffer(e->m_frame, 0) < 0) return fail("out of memory");

    // The wave format of the compressed sound. The MPEG layers' own fields are the muxer's.
    const AVCodecTag* const tags[] = {avformat_get_riff_audio_tags(), nullptr};
    const bool mpeg = codec->id == AV_CODEC_ID_MP2 || codec->id == AV_CODEC_ID_MP3;
    const size_t extra = mpeg ? 0 : size_t(std::max(c->extradata_size, 0));
    const int bits = av_get_bits_per_sample(codec->id);
    const int64_t frameSize = c->frame_size > 0 ? c->frame_size : 1;
    // Prefers the codec's bit rate, then the block size: 1024-byte blocks of 2048 samples at 44100
    // Hz are 22050 bytes a second. Failing both, it uses the plain size of the samples.
    const int64_t bytesPerSecond = c->bit_rate > 0 ? c->bit_rate / 8
                                   : c->block_align > 0 ? int64_t(c->block_align) * c->sample_rate / frameSize
                                                        : int64_t(c->sample_rate) * pcm.nChannels * bits / 8;
    // The offsets below follow the packed WAVEFORMATEX, with the size of the extra bytes at 16 and
    // those bytes right behind it.
    e->m_format.assign(sizeof(WAVEFORMATEX) + extra, 0);
    PutLE<WORD>(e->m_format, 0, WORD(av_codec_get_tag(tags, codec->id)));
    PutLE<WORD>(e->m_format, 2, pcm.nChannels);
    PutLE<DWORD>(e->m_format, 4, pcm.nSamplesPerSec);
    PutLE<DWORD>(e->m_format, 8, DWORD(bytesPerSecond));
    PutLE<WORD>(e->m_format, 12, WORD(c->block_align > 0 ? c->block_align : 1));
    PutLE<WORD>(e->m_format, 14, WORD(bits));
    PutLE<WORD>(e->m_format, 16, WORD(extra));
    if (extra) std::memcpy(e->m_format.data() + sizeof(WAVEFORMATEX), c->extradata, extra);
    return e;
}

CAudioEncoder::~CAudioEncoder()
{
    // The sample data is one allocation whose address is in the first entry; the pointer array is
    // a second one and must be freed after it.
    if (m_converted) av_freep(&m_converted[0]);
    av_freep(&m_converted);
    if (m_fifo) av_audio_fifo_free(m_fifo);
    swr_free(&m_swr);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
}

bool CAudioEncoder::Encode(const BYTE* pcm, size_t bytes, const PacketSink& sink)
{
    // Bytes beyond the last whole sample block are ignored, and a block without a whole sample
    // succeeds without output.
    const int samples = int(bytes / m_pcm.nBlockAlign);
    if (samples <= 0) return true;
    // The buffer is kept between calls and replaced when a larger block arrives.
    if (samples > m_nConvertedRoom) {
        if (m_converted) av_freep(&m_converted[0]);
        av_freep(&m_converted);
        if (av_samples_alloc_array_and_samples(&m_converted, nullptr, m_pcm.nChannels, samples, m_codec->sample_fmt,
                                               0) < 0)
            return false;
        m_nConvertedRoom = samples;
    }
    const uint8_t* in[1] = {pcm};
    // Input and output rates are equal, so room for as many samples as came in is enough.
    const int made = swr_convert(m_swr, m_converted, samples, in, samples);
    if (made < 0 || av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(m_converted), made) < made) return false;
    return SendFrames(false, sink);
}

bool CAudioEncoder::Finish(const PacketSink& sink)
{
    if (m_bFinished) return true;
    // Set before the work, so a failed finish is not tried again and a repeated call returns true.
    m_bFinished = true;
    if (!SendFrames(true, sink)) return false;
    // A null frame tells the codec that no more input follows, and Drain then collects the packets
    // it was still holding.
    const int sent = avcodec_send_frame(m_codec, nullptr);
    if (sent < 0 && sent != AVERROR_EOF) return false;
    return Drain(sink);
}

bool CAudioEncoder::SendFrames(bool last, const PacketSink& sink)
{
    const bool smallLast = m_codec->codec->capabilities &
                           (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    // With frames of 1152 and 3000 samples stored, two frames go out and 696 samples wait for more
    // input or for the last call.
    while (av_audio_fifo_size(m_fifo) >= m_nFrameSize || (last && av_audio_fifo_size(m_fifo) > 0)) {
        // The codec may still hold a reference to the previous frame's buffer, which must not be
        // overwritten.
        if (av_frame_make_writable(m_frame) < 0) return false;
        const int n = std::min(av_audio_fifo_size(m_fifo), m_nFrameSize);
        if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_frame->data), n) < n) return false;
        m_frame->nb_samples = n;
        // A codec that needs full frames gets the rest as silence: 696 samples are padded with 456
        // to reach 1152. The padding counts in m_nSamples as well.
        if (n < m_nFrameSize && !smallLast) {
            av_samples_set_silence(m_frame->data, n, m_nFrameSize - n, m_pcm.nChannels, m_codec->sample_fmt);
            m_frame->nb_samples = m_nFrameSize;
        }
        m_frame->pts = m_nSamples;
        m_nSamples += m_frame->nb_samples;
        const int sent = avcodec_send_frame(m_codec, m_frame);
        // Restored because the frame is reused, and a new buffer made for it is sized by this
        // count.
        m_frame->nb_samples = m_nFrameSize;
        // Emptying the codec after each frame leaves it ready to accept the next one.
        if (sent < 0 || !Drain(sink)) return false;
    }
    return true;
}

bool CAudioEncoder::Drain(const PacketSink& sink)
{
    for (;;) {
        const int got = avcodec_receive_packet(m_codec, m_packet);
        // Either the codec wants more input or, after the null frame, it has given everything;
        // both are a normal end.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // Points into m_packet, so the sink must use or copy the data before it returns. A packet
        // without a duration is taken as one full frame.
        const EncodedPacket packet{m_packet->data, m_packet->size, true, m_packet->pts,
                                   m_packet->duration > 0 ? m_packet->duration : m_nFrameSize};
        const bool taken = sink(packet);
        // Released before the result is checked, so a refusing sink leaves no packet behind; the
        // refusal then makes Encode or Finish fail.
        av_packet_unref(m_packet);
        if (!taken) return false;
    }
}
