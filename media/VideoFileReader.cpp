/*
 * Pulls frames out of a filter graph one at a time. The constructor builds the graph around its
 * own renderer, gives that renderer a buffer and an event, and runs the graph; a read then
 * requests a frame, waits for the event and collects the copied length. The one buffer is reused,
 * so a frame lasts only until the next read or seek. A seek aborts the renderer, moves the graph,
 * clears what is left over and runs it again.
 */
#include "media/VideoFileReader.h"

#include <cstring>
#include <new>

#include "media/AudioReaderFilter.h"

namespace {
constexpr LONG kVideoReaderFailed = 7;
}

CVideoFileReader::CVideoFileReader(const CString& path, int mode) : m_nMode(mode), m_strPath(path)
{
    try {
        m_hFrameEvent = CreateEvent(FALSE, FALSE);
        CheckResult(m_hFrameEvent ? S_OK : E_OUTOFMEMORY);
        HRESULT hr = S_OK;
        CComPtr<CVideoReaderFilter> renderer = new (std::nothrow) CVideoReaderFilter(&hr);
        CheckResult(renderer ? hr : E_OUTOFMEMORY);
        m_pReader = CComPtr<IVideoReader>::Query(renderer.get(), IID_IVideoReader);
        CheckResult(m_pReader ? S_OK : E_NOINTERFACE);
        m_graph.Build(path, renderer, "VideoReader", [this](HRESULT r) { CheckResult(r); });
        m_hGraphEvent = m_graph.hGraphEvent;
        CFilterGraph* graph = m_graph.graph;

        CheckResult(m_pReader->GetMediaType(&m_mt));
        CheckResult(graph->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME));
        CheckResult(graph->GetDuration(&m_llDuration));

        CheckResult(m_pReader->GetSampleSize(&m_nBufferSize));
        m_pFrameBuffer = m_nBufferSize ? new (std::nothrow) BYTE[m_nBufferSize] : nullptr;
        CheckResult(m_pFrameBuffer ? S_OK : E_OUTOFMEMORY);
        // The streaming thread uses the buffer and the event, so both are in place before the
        // graph runs.
        CheckResult(m_pReader->SetBuffer(0, m_nBufferSize, m_pFrameBuffer));
        CheckResult(m_pReader->SetNotifyEvent(m_hFrameEvent));

        const auto* vih = FormatAs<VIDEOINFOHEADER>(m_mt, FORMAT_VideoInfo);
        CheckResult(vih ? S_OK : E_FAIL);
        m_vih = *vih;
        // The same duration call now answers in frames. The format then goes back to media time,
        // because Seek passes its positions in units of 100 ns.
        CheckResult(graph->SetTimeFormat(&TIME_FORMAT_FRAME));
        CheckResult(graph->GetDuration(&m_llFrameCount));
        CheckResult(graph->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME));
        CheckResult(m_llFrameCount > 0 && m_llDuration > 0 ? S_OK : E_FAIL);

        CheckResult(m_graph.Run());
        m_bStarted = TRUE;
    } catch (...) {
        // The destructor does not run when the constructor throws, so the cleanup happens here.
        Close();
        throw;
    }
}

CVideoFileReader::~CVideoFileReader() { Close(); }

void CVideoFileReader::Close()
{
    // The abort lets go of a streaming thread that waits for a request.
    if (m_pReader) m_pReader->SetAbort(TRUE);
    // Stopped before the buffer and the event go, since the streaming thread writes to one and
    // signals the other.
    m_graph.Stop();
    m_pReader.Release();
    m_graph.Release();
    delete[] m_pFrameBuffer;
    m_pFrameBuffer = nullptr;
    if (m_hFrameEvent) CloseHandle(m_hFrameEvent);
    m_hFrameEvent = nullptr;
    m_hGraphEvent = nullptr;
}

// Calls made from the constructor reach this version even when a derived class overrides it.
void CVideoFileReader::CheckResult(HRESULT hr)
{
    if (FAILED(hr)) throw new CMyException(kVideoReaderFailed);
}

BYTE* CVideoFileReader::ReadNextFrame(DWORD* pCopied)
{
    DWORD copied = 0;
    if (!m_bEnded) {
        m_pReader->RequestFrame();
        // A failed wait counts as the end of the stream. The length is still collected below, so a
        // frame copied by then is returned.
        if (!m_graph.WaitFor(m_hFrameEvent)) {
            // Past the end every read answers at once, in every mode.
            m_bEnded = true;
            if (m_nMode == 1) m_graph.Stop();
        }
        m_pReader->GetCopiedLength(TRUE, &copied);
    }
    if (pCopied) *pCopied = copied;
    return copied > 0 ? m_pFrameBuffer : nullptr;
}

BYTE* CVideoFileReader::GetNextFrame(BOOL* pbFrame)
{
    DWORD copied = 0;
    BYTE* p = ReadNextFrame(&copied);
    if (!p) std::memset(m_pFrameBuffer, 0, m_nBufferSize);
    if (pbFrame) *pbFrame = p ? TRUE : FALSE;
    return m_pFrameBuffer;
}

void CVideoFileReader::Seek(LONGLONG frame)
{
    if (m_nMode != 0 && m_nMode != 1) return;
    CheckResult(m_pReader->SetAbort(TRUE));
    // With 250 frames in 10 s, frame 25 gives 25 * 100000000 / 250 = 10000000, which is 1 s.
    const LONGLONG position = m_llFrameCount > 0 ? frame * m_llDuration / m_llFrameCount : 0;
    CFilterGraph* graph = m_graph.graph;
    graph->Pause();
    LONGLONG current = position, stop = m_llDuration;
    graph->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    // A frame signal or copy left from before the seek belongs to no read.
    ResetEvent(m_hFrameEvent);
    DWORD stale = 0;
    m_pReader->GetCopiedLength(TRUE, &stale);
    m_bEnded = false;
    // With the abort still set, samples from the new position would be dropped instead of waiting
    // for a request.
    CheckResult(m_pReader->SetAbort(FALSE));
    graph->Run();
    FILTER_STATE state;
    // Returns only when the change of state is complete.
    graph->GetState(INFINITE, &state);
}

CSize CVideoFileReader::GetFrameSize() const { return {m_vih.bmiHeader.biWidth, m_vih.bmiHeader.biHeight}; }

double CVideoFileReader::GetFrameRate() const
{
    // Multiplied first: 250 frames in 10 s give exactly 25.0, so clip lengths derived
    // from the rate do not fall a frame short.
    return m_llDuration > 0 ? double(m_llFrameCount) * 10000000.0 / double(m_llDuration) : 0.0;
}

BOOL CVideoFileReader::HasAudio()
{
    // The file has sound when the sound reader's graph can be built on it.
    HRESULT hr = S_OK;
    CComPtr<CAudioReaderFilter> renderer = new (std::nothrow) CAudioReaderFilter(&hr);
    if (!renderer || FAILED(hr)) return FALSE;
    ReaderGraph probe;
    try {
        // Throws the bare HRESULT, not CMyException, so a graph that cannot be built becomes FALSE
        // here. The probe graph is local and leaves the video graph alone.
        probe.Build(m_strPath, renderer, "AudioReader", [](HRESULT r) {
            if (FAILED(r)) throw r;
        });
    } catch (HRESULT) {
        return FALSE;
    }
    return TRUE;
}
