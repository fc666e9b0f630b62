/*
 * Runs a ring of decoders, each with its own worker thread. Submit fills the slot at m_nNext and
 * marks it Queued, its worker decodes outside the lock and marks it Done, and TakeOldest waits for
 * the slot that has been pending longest, which keeps the packet order. m_lock guards the slot
 * states and m_bStop, but the ring counters change without it, so Open, Submit, TakeOldest,
 * Discard and Close must not overlap.
 */
#include "platform/dshow/IntraDecoderPool.h"

#include <cstring>

struct CIntraDecoderPool::Slot {
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    std::vector<uint8_t> bytes;  // the packet's, with the padding the decoders read past the end
    int result = 0;
    enum { Idle, Queued, Done } state = Idle;
    std::condition_variable queued;
    std::thread thread;
};

CIntraDecoderPool::CIntraDecoderPool() = default;
CIntraDecoderPool::~CIntraDecoderPool() { Close(); }

bool CIntraDecoderPool::Suits(const AVCodec* codec)
{
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO || codec->id == AV_CODEC_ID_RAWVIDEO) return false;
    const AVCodecDescriptor* d = avcodec_descriptor_get(codec->id);
    const int own = AV_CODEC_CAP_DELAY | AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS;
    return d && (d->props & AV_CODEC_PROP_INTRA_ONLY) && !(codec->capabilities & own);
}

bool CIntraDecoderPool::Open(const AVCodec* codec, const AVCodecParameters* par, AVRational timebase, int instances)
{
    Close();
    for (int i = 0; i < instances; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->codec = avcodec_alloc_context3(codec);
        slot->packet = av_packet_alloc();
        slot->frame = av_frame_alloc();
        bool opened = slot->codec && slot->packet && slot->frame && avcodec_parameters_to_context(slot->codec, par) >= 0;
        if (opened) {
            slot->codec->pkt_timebase = timebase;
            slot->codec->thread_count = 1;
            opened = avcodec_open2(slot->codec, codec, nullptr) >= 0;
        }
        // Stored before the check, so that Close also frees a slot that was only partly built.
        m_slots.push_back(std::move(slot));
        if (!opened) {
            Close();
            return false;
        }
    }
    m_bStop = false;
    m_nNext = m_nPending = 0;
    // Threads start only once every instance is open, so a failed Open has none to stop.
    for (auto& slot : m_slots) slot->thread = std::thread([this, s = slot.get()] { Work(s); });
    return true;
}

void CIntraDecoderPool::Close()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bStop = true;
        for (auto& slot : m_slots) slot->queued.notify_one();
    }
    for (auto& slot : m_slots) {
        // The join lets a worker finish the packet it is decoding; freeing the codec earlier would
        // pull it from under that call.
        if (slot->thread.joinable()) slot->thread.join();
        av_frame_free(&slot->frame);
        av_packet_free(&slot->packet);
        avcodec_free_context(&slot->codec);
    }
    m_slots.clear();
    m_nNext = m_nPending = 0;
}

void CIntraDecoderPool::Work(Slot* slot)
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        slot->queued.wait(hold, [&] { return m_bStop || slot->state == Slot::Queued; });
        if (m_bStop) return;
        // While its slot is Queued, the worker alone uses the codec, packet and frame, so the
        // instances can decode in parallel.
        hold.unlock();
        int r = avcodec_send_packet(slot->codec, slot->packet);
        if (r >= 0 || r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
            r = avcodec_receive_frame(slot->codec, slot->frame);
            // End of stream is reported as EAGAIN, which TakeOldest's caller reads as a packet
            // without a picture, not as an error.
            if (r == AVERROR_EOF) r = AVERROR(EAGAIN);
        }
        av_packet_unref(slot->packet);
        hold.lock();
        slot->result = r;
        slot->state = Slot::Done;
        m_done.notify_all();
    }
}

void CIntraDecoderPool::Submit(const AVPacket* pkt)
{
    // With Full() false this slot is Idle and its worker asleep, so it can be filled without the
    // lock.
    Slot& slot = *m_slots[size_t(m_nNext)];
    const size_t size = size_t(pkt->size > 0 ? pkt->size : 0);
    slot.bytes.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
    if (size) std::memcpy(slot.bytes.data(), pkt->data, size);
    std::memset(slot.bytes.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    slot.packet->data = slot.bytes.data();
    slot.packet->size = int(size);
    slot.packet->pts = pkt->pts;
    slot.packet->dts = pkt->dts;
    slot.packet->flags = pkt->flags;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        slot.state = Slot::Queued;
        slot.queued.notify_one();
    }
    m_nNext = (m_nNext + 1) % int(m_slots.size());
    ++m_nPending;
}

int CIntraDecoderPool::TakeOldest(AVFrame* frame)
{
    const int n = int(m_slots.size());
    // With 4 slots, m_nNext 1 and 3 pending, (1 - 3 + 4) % 4 gives slot 2, followed by 3 and 0.
    // Pending() must be true, since an Idle slot never becomes Done without a Submit.
    Slot& slot = *m_slots[size_t((m_nNext - m_nPending + n) % n)];
    std::unique_lock<std::mutex> hold(m_lock);
    m_done.wait(hold, [&] { return slot.state == Slot::Done; });
    slot.state = Slot::Idle;
    hold.unlock();
    --m_nPending;
    if (slot.result >= 0) av_frame_move_ref(frame, slot.frame);
    return slot.result;
}

void CIntraDecoderPool::Discard()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (auto& slot : m_slots) {
        // A Queued slot may be inside the decoder, so its codec can be flushed only after the
        // worker reports Done.
        m_done.wait(hold, [&] { return slot->state != Slot::Queued; });
        slot->state = Slot::Idle;
        av_frame_unref(slot->frame);
        avcodec_flush_buffers(slot->codec);
    }
    m_nNext = m_nPending = 0;
}
