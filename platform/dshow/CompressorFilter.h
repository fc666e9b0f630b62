#pragma once
// What the video and sound compressors share: a transform whose input samples go
// to a libavcodec encoder and whose packets leave as samples of their own, stamped
// from the packets' positions. The encoder starts afresh every time the graph
// streams; the end of the stream drains it first.
#include "platform/dshow/CompressorCatalogue.h"
#include "platform/dshow/EncodedPacket.h"
#include "platform/dshow/TransformFilter.h"

class CCompressorFilter : public CTransformFilter {
public:
    CCompressorFilter(const CompressorEntry& entry, const CLSID& clsid);

    // The output type is the one the open encoder gives.
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT Receive(CMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT StartStreaming() override;
    HRESULT SetMediaType(PIN_DIRECTION dir, const CMediaType* pmt) override;
    HRESULT BreakConnect(PIN_DIRECTION dir) override;

    const CompressorEntry& Entry() const { return m_entry; }

protected:
    // Opens the encoder for the connected input type; false when it cannot take it.
    virtual bool OpenEncoder(const CMediaType& input) = 0;
    virtual void CloseEncoder() = 0;
    virtual bool Encode(const BYTE* data, LONG size, const PacketSink& sink) = 0;
    virtual bool FinishEncoder(const PacketSink& sink) = 0;
    // 100-nanosecond units of one packet position (a frame or a sample).
    virtual double UnitsPerPosition() const = 0;

    HRESULT Fail();

    const CompressorEntry& m_entry;

private:
    bool DeliverPacket(const EncodedPacket& packet);

    bool m_bUsed = false;  // the encoder has streamed and must start afresh
};
