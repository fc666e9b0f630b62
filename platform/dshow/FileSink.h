#pragma once
// A byte stream into a new file: the bytes go to a temporary file beside the target,
// which takes the target's name only when the stream is finished whole. A failed or
// abandoned stream leaves any older file of that name as it was.
#include "platform/dshow/ByteStreamSink.h"
#include "platform/framework/File.h"

class CFileSink : public CByteStreamSink {
public:
    ~CFileSink() override;

    // Opens the temporary file; false with `error` set when it cannot be made.
    bool Open(const CString& path, CString* error);
    bool IsOpen() const { return m_file.IsOpen(); }

    bool WriteBytes(const BYTE* data, size_t size) override;
    bool SeekTo(int64_t position) override;
    int64_t Position() const override;
    int64_t Length() const override;

    // Puts the file in place; false (and the temporary gone) when that or an earlier write failed.
    bool Finish();
    // Drops the temporary file.
    void Abandon();
    bool HasFailed() const { return m_bFailed; }

private:
    CFile m_file;
    bool m_bFailed = false;
};
