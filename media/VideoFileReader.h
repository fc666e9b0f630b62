#pragma once
// A movie file as a sequence of 24-bit bottom-up frames pulled one at a time, with
// random access by frame number. The graph ends in "VideoReader", which hands over
// one frame per request; the reader is a frame server, not a player.
#include "media/MyException.h"
#include "media/ReaderGraph.h"
#include "media/VideoReaderFilter.h"
#include "platform/framework/Geometry.h"

class CVideoFileReader {
public:
    // Builds and starts the graph; CMyException code 7 when a step fails.
    // Mode 0 in every use; 1 also stops the graph at the end; others cannot seek.
    CVideoFileReader(const CString& path, int mode);
    virtual ~CVideoFileReader();
    CVideoFileReader(const CVideoFileReader&) = delete;
    CVideoFileReader& operator=(const CVideoFileReader&) = delete;

    // The buffer with the next frame; at the end it is black and *pbFrame is 0.
    BYTE* GetNextFrame(BOOL* pbFrame = nullptr);
    // The buffer with the next frame and its length, or null at the end.
    BYTE* ReadNextFrame(DWORD* pCopied);
    // The next frame read is frame `frame` (modes 0 and 1).
    void Seek(LONGLONG frame);
    CSize GetFrameSize() const;
    LONGLONG GetFrameCount() const { return m_llFrameCount; }
    double GetFrameRate() const;
    BITMAPINFOHEADER* GetFormat() { return &m_vih.bmiHeader; }
    // TRUE when the file has a main sound stream that can be read.
    BOOL HasAudio();
    virtual void CheckResult(HRESULT hr);

private:
    void Close();

    int m_nMode;
    CString m_strPath;
    CMediaType m_mt;
    LONGLONG m_llDuration = 0;
    HANDLE m_hGraphEvent = nullptr;
    HANDLE m_hFrameEvent = nullptr;
    BYTE* m_pFrameBuffer = nullptr;
    DWORD m_nBufferSize = 0;
    BOOL m_bStarted = FALSE;
    VIDEOINFOHEADER m_vih{};
    LONGLONG m_llFrameCount = 0;
    ReaderGraph m_graph;
    CComPtr<IVideoReader> m_pReader;
    // Set once the stream has ended; reads then answer at once until a seek.
    bool m_bEnded = false;
};
