/*
 * Runs a filter graph that ends in this program's own renderer and hands the PCM it delivers to
 * the caller as bytes. Mode 0 positions and runs the graph once per read, and the renderer copies
 * straight into the caller's buffer. Mode 1 keeps the graph running and serves reads from
 * m_pBlock, which the renderer refills one sample at a time. The two sides meet through events:
 * m_hGo permits a refill, m_hNotify reports data, and m_hAbort frees a renderer that is waiting.
 * Positioned starts begin up to one second early and have the renderer skip the lead-in.
 */
#include "media/AudioFileReader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr LONG kAudioReaderFailed = 8;
}

CAudioFileReader::CAudioFileReader(const CString& path, int mode) : m_nMode(mode), m_strPath(path)
{
    try {
        HRESULT hr = S_OK;
        m_pRenderer = new (std::nothrow) CAudioReaderFilter(&hr);
        CheckResult(m_pRenderer ? hr : E_OUTOFMEMORY);
        m_graph.Build(path, m_pRenderer, "AudioReader", [this](HRESULT r) { CheckResult(r); });
        m_hGraphEvent = m_graph.hGraphEvent;
        m_pReader = CComPtr<IAudioReader>::Query(m_pRenderer.get(), IID_IAudioReader);
        CheckResult(m_pReader ? S_OK : E_NOINTERFACE);
        ReadType();
        m_hNotify = CreateEvent(FALSE, FALSE);
        CheckResult(m_hNotify ? S_OK : E_OUTOFMEMORY);
        CheckResult(m_pReader->SetNotifyEvent(m_hNotify));
        // Once through Run and Stop, as the connected type is then final.
        CheckResult(m_graph.Run());
        ReadType();
        m_graph.Stop();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so what was built so
        // far is released here.
        Close();
        throw;
    }
}

CAudioFileReader::~CAudioFileReader() { Close(); }

void CAudioFileReader::ReadType()
{
    CheckResult(m_pReader->GetMediaType(&m_mt));
    const auto* wf = FormatAs<WAVEFORMATEX>(m_mt, FORMAT_WaveFormatEx);
    // Seek and Read divide by the sample rate, so a format with a rate of zero is refused here.
    CheckResult(wf && wf->nSamplesPerSec > 0 && wf->nBlockAlign > 0 ? S_OK : E_FAIL);
    m_wf = *wf;
    CheckResult(m_graph.graph->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME));
    CheckResult(m_graph.graph->GetDuration(&m_llDuration));
    // Media time counts units of 100 ns: 25000000 units at 44100 Hz are 110250 samples. The
    // division drops a fraction of a sample.
    m_llLength = m_llDuration * m_wf.nSamplesPerSec / 10000000;
}

void CAudioFileReader::Close()
{
    // Streaming ends first, since that step still needs the reader, the graph and the events.
    StopStreaming();
    m_graph.Stop();
    m_pReader.Release();
    m_pRenderer.Release();
    m_graph.Release();
    for (HANDLE* h : {&m_hAbort, &m_hGo, &m_hNotify}) {
        if (*h) CloseHandle(*h);
        *h = nullptr;
    }
}

// Every failed step turns into the same exception here. During construction, this class's version
// is the one called, even for a derived object.
void CAudioFileReader::CheckResult(HRESULT hr)
{
    if (FAILED(hr)) throw new CMyException(kAudioReaderFailed);
}

void CAudioFileReader::GetRate(LONGLONG* pRate) { *pRate = m_wf.nSamplesPerSec; }

// Without a size from the renderer, ten seconds of sound are assumed: at 176400 bytes a second,
// 1764000 bytes.
void CAudioFileReader::GetBufferSize(DWORD* pSize)
{
    DWORD size = 0;
    m_pReader->GetSampleSize(&size);
    *pSize = size ? size : 10 * m_wf.nAvgBytesPerSec;
}

void CAudioFileReader::GetFormat(WAVEFORMATEX* pFormat) const { *pFormat = m_wf; }

void CAudioFileReader::StartStreaming(LONGLONG skip)
{
    StopStreaming();
    m_hGo = CreateEvent(FALSE, FALSE);
    m_hAbort = CreateEvent(TRUE, FALSE);
    CheckResult(m_hGo && m_hAbort ? S_OK : E_OUTOFMEMORY);
    GetBufferSize(&m_nBlockSize);
    m_pBlock = new (std::nothrow) BYTE[m_nBlockSize];
    CheckResult(m_pBlock ? S_OK : E_OUTOFMEMORY);
    // Clears a notice left by an earlier run, which would end the first wait before new data is
    // there.
    ResetEvent(m_hNotify);
    CheckResult(m_pReader->SetSkipBytes(DWORD(skip * m_wf.nBlockAlign)));
    CheckResult(m_pReader->SetBuffer(1, m_nBlockSize, m_pBlock));
    CheckResult(m_pReader->SetWaitEvents(m_hGo, m_hAbort));
    m_nBytesLeft = m_nBlockOffset = 0;
    m_bEnded = false;
    // Set before Run, so that StopStreaming still cleans up when Run fails.
    m_bStreaming = true;
    CheckResult(m_graph.Run());
}

void CAudioFileReader::StopStreaming()
{
    if (!m_bStreaming) return;
    // The abort lets a renderer waiting for "go" drop its sample; the block is freed
    // only once the graph, and with it the streaming thread, has stopped.
    SetEvent(m_hAbort);
    m_graph.Stop();
    // The renderer gives up the handles before they are closed below.
    m_pReader->SetWaitEvents(nullptr, nullptr);
    delete[] m_pBlock;
    m_pBlock = nullptr;
    CloseHandle(m_hGo);
    CloseHandle(m_hAbort);
    m_hGo = m_hAbort = nullptr;
    m_bStreaming = false;
}

void CAudioFileReader::Seek(LONGLONG sample, BOOL flag)
{
    if (m_nMode != 1) return;
    // A skip too long for the renderer's count is the same sound as a positioned start.
    if (flag && sample >= 0 && sample * m_wf.nBlockAlign <= LONGLONG(UINT32_MAX)) {
        // No position is set on this path, so the skip counts from wherever the graph resumes.
        StopStreaming();
        StartStreaming(sample);
        return;
    }
    StopStreaming();
    // At 44100 Hz, sample 100000 gives pre = 44100 and a start at sample 55900, time 12675736; the
    // renderer then drops 44100 samples. Sample 1000 gives pre = 1000 and a start at 0.
    const LONGLONG pre = std::min<LONGLONG>(m_wf.nSamplesPerSec, std::max<LONGLONG>(sample, 0));
    LONGLONG current = (std::max<LONGLONG>(sample, 0) - pre) * 10000000 / m_wf.nSamplesPerSec;
    LONGLONG stop = m_llDuration;
    CheckResult(m_graph.graph->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning));
    StartStreaming(pre);
}

DWORD CAudioFileReader::Read(LONGLONG first, BYTE* buffer, DWORD count, DWORD* pRead)
{
    DWORD done = 0;
    if (m_nMode == 0 && count > 0 && buffer) {
        const LONGLONG s = std::max<LONGLONG>(first, 0);
        const LONGLONG rate = m_wf.nSamplesPerSec;
        const LONGLONG pre = std::min(rate, s);
        LONGLONG current = (s - pre) * 10000000 / rate;
        // The end covers the lead-in plus the time of count bytes: 176400 bytes at 176400 a second
        // add 10000000 units.
        LONGLONG stop = current + pre * 10000000 / rate + LONGLONG(count) * 10000000 / m_wf.nAvgBytesPerSec;
        CheckResult(m_graph.graph->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning));
        CheckResult(m_pReader->SetSkipBytes(DWORD(pre * m_wf.nBlockAlign)));
        CheckResult(m_pReader->SetBuffer(0, count, buffer));
        ResetEvent(m_hNotify);
        CheckResult(m_graph.Run());
        WaitForData();
        // The renderer writes into the caller's buffer, so the graph stops before this method
        // returns it.
        m_graph.Stop();
        m_pReader->GetCopiedBytes(&done);
    } else if (m_nMode == 1 && buffer) {
        // Once ended, the stream is not restarted by reading; StartStreaming, reached through
        // Seek, clears m_bEnded.
        if (!m_bStreaming && !m_bEnded) Seek(first, TRUE);
        while (done < count && !m_bEnded) {
            if (m_nBytesLeft == 0) {
                SetEvent(m_hGo);
                if (!WaitForData()) {
                    // Past the end every read answers at once with nothing.
                    m_bEnded = true;
                    // The renderer may be waiting for a go that will not come, so it is released
                    // before the graph stops.
                    SetEvent(m_hAbort);
                    m_graph.Stop();
                }
                m_pReader->GetCopiedBytes(&m_nBytesLeft);
                // With the count back at zero, a later wake-up without new data reads as 0 bytes
                // rather than as the old block again.
                m_pReader->ResetCopied();
                m_nBlockOffset = 0;
                if (m_nBytesLeft == 0) break;
            }
            // What a read leaves over stays for the next one: 1000 bytes taken from a block of
            // 4096 leave 3096 at offset 1000.
            const DWORD n = std::min(m_nBytesLeft, count - done);
            std::memcpy(buffer + done, m_pBlock + m_nBlockOffset, n);
            m_nBlockOffset += n;
            m_nBytesLeft -= n;
            done += n;
        }
    }
    if (pRead) *pRead = done;
    return done;
}
