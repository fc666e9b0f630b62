#pragma once
// The sound of a file (a sound file or a movie's sound track) as PCM in the file's
// own form: range reads (mode 0: n bytes from a given sample on) or one stream
// (mode 1: each read goes on where the last stopped). The graph ends in
// "AudioReader", which takes PCM only; the graph puts the decoders between.
#include "media/AudioReaderFilter.h"
#include "media/MyException.h"
#include "media/ReaderGraph.h"
#include "platform/win/WaveFormat.h"

class CAudioFileReader {
public:
    // Builds the graph and learns the format and length; CMyException code 8 when a
    // step fails (a file without readable sound among them).
    CAudioFileReader(const CString& path, int mode);
    virtual ~CAudioFileReader();
    CAudioFileReader(const CAudioFileReader&) = delete;
    CAudioFileReader& operator=(const CAudioFileReader&) = delete;

    virtual void CheckResult(HRESULT hr);
    virtual void GetRate(LONGLONG* pRate);
    virtual void GetBufferSize(DWORD* pSize);

    // Mode 0: `count` bytes from sample `first` on; mode 1: the next `count` bytes
    // of the stream (`first` places a stream not yet started). Returns the bytes read,
    // fewer at the end of the stream, 0 past it.
    DWORD Read(LONGLONG first, BYTE* buffer, DWORD count, DWORD* pRead = nullptr);
    // Mode 1: the stream starts at sample `sample` (flag 0), or that many samples on
    // from the present position (flag non-zero).
    void Seek(LONGLONG sample, BOOL flag);
    void GetFormat(WAVEFORMATEX* pFormat) const;
    LONGLONG GetLength() const { return m_llLength; }
    double GetSampleRate() const { return double(m_wf.nSamplesPerSec); }
    int GetBytesPerSample() const { return m_wf.wBitsPerSample / 8 * m_wf.nChannels; }

private:
    void ReadType();
    void StartStreaming(LONGLONG skip);
    void StopStreaming();
    void Close();
    BOOL WaitForData() { return m_graph.WaitFor(m_hNotify); }

    int m_nMode;
    CString m_strPath;
    CMediaType m_mt;
    WAVEFORMATEX m_wf{};
    LONGLONG m_llDuration = 0;
    LONGLONG m_llLength = 0;
    HANDLE m_hGraphEvent = nullptr;
    HANDLE m_hNotify = nullptr;
    HANDLE m_hGo = nullptr;
    HANDLE m_hAbort = nullptr;
    ReaderGraph m_graph;
    CComPtr<CAudioReaderFilter> m_pRenderer;
    CComPtr<IAudioReader> m_pReader;
    BYTE* m_pBlock = nullptr;
    DWORD m_nBlockSize = 0;
    DWORD m_nBytesLeft = 0;
    DWORD m_nBlockOffset = 0; // where the unread part of the block starts
    bool m_bStreaming = false;
    bool m_bEnded = false;
};
