#pragma once
// Writes a movie file from frames and sound blocks handed over one at a time: a
// graph from the program's frame source through the chosen compressor (and the DV
// multiplexer for DV) to the AVI multiplexer and the file writer, with a sound
// branch from the program's sound source. The movie goes to a temporary file beside
// the target and takes its name when it is finished; a failed write throws code 6
// and leaves any older file of that name as it was.
#include "media/AudioWriterProxy.h"
#include "media/CompressionSettings.h"
#include "media/VideoWriterProxy.h"
#include "platform/dshow/CaptureGraphBuilder.h"
#include "platform/dshow/FilterGraph.h"
#include "platform/win/WaveFormat.h"

class CMovieWriter {
public:
    // Throws CMyException code 1 when the graph cannot be made.
    CMovieWriter();
    virtual ~CMovieWriter();
    CMovieWriter(const CMovieWriter&) = delete;
    CMovieWriter& operator=(const CMovieWriter&) = delete;

    // palette: 256 entries of red, green, blue, 0 for 8-bit frames, or null.
    void SetFormat(LONG width, LONG height, const CompressionSettings& settings, const RGBQUAD* palette);
    // Code 5 when a compressor cannot be made or two filters do not connect.
    void BuildGraph(const CString& path);
    void AddAudio(const WAVEFORMATEX& format, double rate, const CString& compressor);

    // One frame in the rows of the output depth; returns once it was copied. Null
    // ends the movie: the file is finished and the graph stopped. Code 6 when the
    // movie cannot be written.
    void WriteFrame(const BYTE* bits);
    // One sound block of `bytes`; null ends the movie as WriteFrame does.
    void WriteAudio(const BYTE* block, DWORD bytes);

    void AddVideoCompressor(const CString& name, CBaseFilter** filter);
    void AddAudioCompressor(const CString& name, CBaseFilter** filter);
    void RemoveFilter(CBaseFilter* filter);
    void AddFilterByClsid(const CString& name, CBaseFilter** filter, REFCLSID clsid);
    HRESULT FindOutputPin(CBaseFilter* filter, CBasePin** pin, const GUID* majorType);
    HRESULT FindInputPin(CBaseFilter* filter, CBasePin** pin, const GUID* majorType);
    void ConnectFilters(CBaseFilter* source, CBaseFilter* destination, const GUID* majorType);
    static BOOL IsDVEncoder(CBaseFilter* filter);

private:
    void AddCompressor(REFGUID category, const CString& name, CBaseFilter** filter);
    void EndMovie();
    // Runs a stopped graph; code 6 when it will not run or a stream has failed.
    void StartOrCheck();
    bool StreamFailed();
    void Fail();

    LONG m_nWidth = 320;
    LONG m_nHeight = 240;
    CompressionSettings m_settings;
    const RGBQUAD* m_pPalette = nullptr;
    CComPtr<CCaptureGraphBuilder2> m_pBuilder;
    CComPtr<CFilterGraph> m_pGraph;
    CComPtr<CFilterGraph> m_pControl;  // the graph's media control
    CComPtr<IVideoWriterProxy> m_pVideoProxy;
    CComPtr<IAudioWriterProxy> m_pAudioProxy;
    CComPtr<CBaseFilter> m_pAviMux;
    CComPtr<CBaseFilter> m_pDVMux;
    CComPtr<CBaseFilter> m_pSink;
    bool m_bEnded = false;
};
