#pragma once
// Where a multiplexer's bytes go: written in order, with seeks back to fill in
// headers. A failed call means the data is lost; the stream cannot go on.
#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

class CByteStreamSink {
public:
    virtual ~CByteStreamSink() = default;
    virtual bool WriteBytes(const BYTE* data, size_t size) = 0;
    virtual bool SeekTo(int64_t position) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Length() const = 0;
};

// An input pin that takes a byte stream written straight into it (a multiplexer's
// file) rather than in samples.
class IByteStreamPin {
public:
    virtual CByteStreamSink* ByteStream() = 0;

protected:
    ~IByteStreamPin() = default;
};
