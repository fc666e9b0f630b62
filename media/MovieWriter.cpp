/*
 * Writes a movie by pushing frames and sound blocks into a DirectShow filter graph that
 * compresses, interleaves and stores them. SetFormat comes first, then BuildGraph, then AddAudio
 * if there is sound, since each uses what the one before left in the members. The first WriteFrame
 * or WriteAudio starts the graph, and a null pointer to either ends the whole movie. Failures
 * throw: code 1 when the graph cannot be created, 5 while it is built and 6 once writing is under
 * way.
 */
#include "media/MovieWriter.h"

#include <cstring>
#include <thread>

#include "media/MyException.h"
#include "platform/dshow/CompressorInterfaces.h"
#include "platform/dshow/DeviceEnum.h"
#include "platform/dshow/FileInterfaces.h"
#include "platform/dshow/WriterClsids.h"

namespace {
// The first DV encoder any writer makes serves every later DV movie of the run.
CComPtr<CBaseFilter>& CachedDVEncoder()
{
    // Holds its own reference until the program ends, so the encoder outlives the writer that
    // first made it.
    static CComPtr<CBaseFilter> encoder;
    return encoder;
}

[[noreturn]] void Throw(LONG code) { throw new CMyException(code); }

bool IsDVSubtype(const GUID& subtype)
{
    return subtype == MEDIASUBTYPE_dvsd || subtype == MEDIASUBTYPE_dvhd || subtype == MEDIASUBTYPE_dvsl;
}
}  // namespace

CMovieWriter::CMovieWriter()
{
    m_pGraph = new CFilterGraph;
    m_pBuilder = new CCaptureGraphBuilder2;
    if (!m_pGraph || !m_pBuilder || FAILED(m_pBuilder->SetFiltergraph(m_pGraph))) Throw(1);
    m_pControl = m_pGraph;
}

// Releases filters and proxies before the graph and the builder. It does not end the movie: the
// caller must have passed a null frame or block beforehand.
CMovieWriter::~CMovieWriter()
{
    m_pSink.Release();
    m_pDVMux.Release();
    m_pAviMux.Release();
    m_pAudioProxy.Release();
    m_pVideoProxy.Release();
    m_pControl.Release();
    m_pGraph.Release();
    m_pBuilder.Release();
}

void CMovieWriter::SetFormat(LONG width, LONG height, const CompressionSettings& settings, const RGBQUAD* palette)
{
    m_nWidth = width;
    m_nHeight = height;
    m_settings.Copy(settings);
    // Just the pointer is kept. BuildGraph reads 256 entries through it, so the palette has to
    // live until then.
    m_pPalette = palette;
}

// Lays one of three chains from the proxy to the file: straight into the AVI Mux, through a
// compressor with a DV Muxer behind it where the stream is DV, or into a compressor that writes
// the file itself. The members m_pSink, m_pDVMux and m_pAviMux record the choice for AddAudio.
void CMovieWriter::BuildGraph(const CString& path)
{
    CComPtr<CBaseFilter> proxy;
    // Attach takes over the reference that the new proxy comes with, without adding another.
    proxy.Attach(CVideoWriterProxy::CreateInstance());
    if (FAILED(m_pGraph->AddFilter(proxy, "VideoWriterProxy"))) Throw(5);
    m_pVideoProxy = CComPtr<IVideoWriterProxy>::Query(proxy.get(), IID_IVideoWriterProxy);
    m_pVideoProxy->SetFrameSize(m_nWidth, m_nHeight);
    m_pVideoProxy->SetFrameRate(float(m_settings.frameRate));
    m_pVideoProxy->SetBitDepth(m_settings.bitDepth);
    if (m_pPalette) {
        RGBQUAD* palette = nullptr;
        m_pVideoProxy->GetPalette(&palette);
        // The proxy hands out its own palette to be filled, always with 256 entries whatever the
        // bit depth.
        std::memcpy(palette, m_pPalette, 256 * sizeof(RGBQUAD));
    }

    const bool compressed = !m_settings.NamesNoVideoCompressor();
    CComPtr<CBaseFilter> compressor;
    CComPtr<CBasePin> compressorOut;
    if (compressed) {
        AddVideoCompressor(m_settings.GetName(), &compressor);
        // Looked up before anything is connected, while the pin is still free; the same pin is
        // asked for its types further down.
        FindOutputPin(compressor, &compressorOut, nullptr);
        if (compressorOut) {
            auto vc = CComPtr<IAMVideoCompression>::Query(compressorOut.get(), IID_IAMVideoCompression);
            LONG caps = 0;
            if (vc && SUCCEEDED(vc->GetInfo(nullptr, nullptr, nullptr, nullptr, nullptr, &caps))) {
                // The setting counts in ten-thousandths while the interface takes 0 to 1: 7500
                // becomes 0.75. Compressors that do not report the ability are left at their own
                // setting.
                if (caps & CompressionCaps_CanQuality) vc->put_Quality(m_settings.dwQuality * 0.0001);
                if ((caps & CompressionCaps_CanKeyFrame) && (m_settings.dwFlags & 4))
                    vc->put_KeyFrameRate(LONG(m_settings.dwKeyFrameEvery));
            }
        } else {
            // A compressor with no free output writes the file itself.
            auto fileSink = CComPtr<IFileSinkFilter>::Query(compressor.get(), IID_IFileSinkFilter);
            // Here the file name is essential, as no other filter would write the movie, so a
            // failure stops the build.
            if (!fileSink || FAILED(fileSink->SetFileName(path, nullptr))) Throw(5);
            ConnectFilters(proxy, compressor, nullptr);
            // Returns with m_pAviMux and m_pDVMux unset, which makes AddAudio connect the sound to
            // this filter.
            m_pSink = compressor;
            return;
        }
    }

    AddFilterByClsid("AVI Mux", &m_pAviMux, CLSID_AviDest);
    CComPtr<CBaseFilter> writer;
    AddFilterByClsid("File writer", &writer, CLSID_FileWriter);
    auto fileSink = CComPtr<IFileSinkFilter>::Query(writer.get(), IID_IFileSinkFilter);
    if (fileSink) fileSink->SetFileName(path, nullptr);

    if (compressed) {
        // Connected before the types are listed: a DirectShow transform filter generally knows its
        // output types only once its input is connected.
        ConnectFilters(proxy, compressor, nullptr);
        bool dv = false;
        for (int i = 0;; ++i) {
            CMediaType mt;
            // Any result but S_OK ends the list. Each turn has a fresh CMediaType, so nothing
            // carries over from the type before.
            if (compressorOut->GetMediaType(i, &mt) != S_OK) break;
            dv = dv || (mt.majortype == MEDIATYPE_Video && IsDVSubtype(mt.subtype));
        }
        if (dv) {
            // The DV Muxer sits between encoder and AVI Mux, and AddAudio later feeds the sound
            // into it as well.
            AddFilterByClsid("DV Muxer", &m_pDVMux, CLSID_DVMux);
            ConnectFilters(compressor, m_pDVMux, nullptr);
            ConnectFilters(m_pDVMux, m_pAviMux, nullptr);
        } else {
            ConnectFilters(compressor, m_pAviMux, nullptr);
        }
    } else {
        ConnectFilters(proxy, m_pAviMux, nullptr);
    }
    ConnectFilters(m_pAviMux, writer, nullptr);
}

// Must follow BuildGraph and precede the first write, because it hangs the sound onto the filters
// chosen there before the graph runs.
void CMovieWriter::AddAudio(const WAVEFORMATEX& format, double rate, const CString& compressor)
{
    CComPtr<CBaseFilter> proxy;
    proxy.Attach(CAudioWriterProxy::CreateInstance());
    if (FAILED(m_pGraph->AddFilter(proxy, "AudioWriterProxy"))) Throw(5);
    m_pAudioProxy = CComPtr<IAudioWriterProxy>::Query(proxy.get(), IID_IAudioWriterProxy);
    m_pAudioProxy->SetRate(float(rate));
    m_pAudioProxy->SetFormat(&format);

    // For DV the sound passes the ACM Wrapper on its way into the DV Muxer, and the compressor
    // name is not used.
    if (m_pDVMux) {
        CComPtr<CBaseFilter> acm;
        AddFilterByClsid("ACM Wrapper", &acm, CLSID_ACMWrapper);
        ConnectFilters(proxy, acm, nullptr);
        ConnectFilters(acm, m_pDVMux, nullptr);
        // The sound goes on beside the frames as the file's own sound stream.
        ConnectFilters(m_pDVMux, m_pAviMux, &MEDIATYPE_Audio);
        return;
    }
    // The sound goes to the compressor that writes the file if there is one, otherwise to the AVI
    // Mux.
    CBaseFilter* next = m_pSink ? m_pSink.get() : m_pAviMux.get();
    // An empty name or PCM means uncompressed sound, which needs no filter in between.
    if (!compressor.empty() && compressor != "PCM" && compressor != "pcm") {
        CComPtr<CBaseFilter> filter;
        AddAudioCompressor(compressor, &filter);
        ConnectFilters(proxy, filter, &MEDIATYPE_Audio);
        ConnectFilters(filter, next, &MEDIATYPE_Audio);
    } else {
        ConnectFilters(proxy, next, nullptr);
    }
}

// Empties the event queue without waiting, a timeout of 0, and reports whether an abort was among
// the events. The other events taken out are lost, so it must not run while EndMovie waits for
// completion.
bool CMovieWriter::StreamFailed()
{
    LONG code;
    LONG_PTR p1, p2;
    bool failed = false;
    while (m_pGraph->GetEvent(&code, &p1, &p2, 0) == S_OK) failed = failed || code == EC_ERRORABORT;
    return failed;
}

// m_bEnded is set before stopping, so later writes throw code 6 at once and a later EndMovie does
// nothing.
void CMovieWriter::Fail()
{
    // Stopping drops the temporary file; an older movie of that name stays.
    m_bEnded = true;
    m_pControl->Stop();
    Throw(6);
}

// Runs before every write. The graph starts with the first one, so all filters must be connected
// by then; errors that arose since the last write surface here.
void CMovieWriter::StartOrCheck()
{
    if (m_bEnded) Throw(6);
    FILTER_STATE state;
    const HRESULT hr = m_pControl->GetState(INFINITE, &state);
    if (SUCCEEDED(hr) && state == State_Stopped && FAILED(m_pControl->Run())) Fail();
    if (StreamFailed()) Fail();
}

void CMovieWriter::EndMovie()
{
    // Makes ending twice harmless, for instance with a null frame followed by a null sound block.
    if (m_bEnded) return;
    FILTER_STATE state = State_Stopped;
    m_pControl->GetState(INFINITE, &state);
    std::this_thread::yield();
    // A null delivery ends a stream. Both streams must end before the wait, since a graph reports
    // completion only after all of its streams have finished.
    if (m_pVideoProxy) m_pVideoProxy->DeliverFrame(nullptr);
    if (m_pAudioProxy) m_pAudioProxy->Deliver(nullptr, 0);
    m_bEnded = true;
    bool failed = false;
    // A graph that never ran sends no completion event, and waiting for one would never return.
    if (state != State_Stopped) {
        // The file is whole only once the last filter has written it.
        HANDLE done = nullptr;
        m_pGraph->GetEventHandle(&done);
        for (;;) {
            LONG code;
            LONG_PTR p1, p2;
            // A call that brings no event is simply repeated; the loop is left on completion or
            // abort alone.
            if (m_pGraph->GetEvent(&code, &p1, &p2, INFINITE) != S_OK) continue;
            if (code == EC_ERRORABORT) failed = true;
            if (code == EC_COMPLETE || code == EC_ERRORABORT) break;
        }
    }
    m_pControl->Stop();
    // Waits until the stop has taken effect, so the filters have finished before the caller goes
    // on or the error is thrown.
    m_pControl->GetState(INFINITE, &state);
    if (failed) Throw(6);
}

void CMovieWriter::WriteFrame(const BYTE* bits)
{
    // Ends the sound too, not just the pictures.
    if (!bits) return EndMovie();
    StartOrCheck();
    if (!m_pVideoProxy || FAILED(m_pVideoProxy->DeliverFrame(bits)) || StreamFailed()) Fail();
}

void CMovieWriter::WriteAudio(const BYTE* block, DWORD bytes)
{
    if (!block) return EndMovie();
    StartOrCheck();
    if (!m_pAudioProxy || FAILED(m_pAudioProxy->Deliver(block, bytes)) || StreamFailed()) Fail();
}

// Makes the filter by its listed name and adds it to the graph. The caller receives one reference
// in `filter`.
void CMovieWriter::AddCompressor(REFGUID category, const CString& name, CBaseFilter** filter)
{
    CDeviceEnum devices(category);
    CBaseFilter* made = nullptr;
    if (FAILED(devices.CreateByName(name, IID_IBaseFilter, reinterpret_cast<void**>(&made))) || !made) Throw(5);
    CComPtr<CBaseFilter> f;
    f.Attach(made);
    if (IsDVEncoder(f)) {
        CComPtr<CBaseFilter>& cached = CachedDVEncoder();
        // The cached encoder replaces the one just made, which is released. From the second DV
        // movie on, the name thus selects DV as such, not a particular encoder.
        if (cached) f = cached;
        else cached = f;
    }
    if (FAILED(m_pGraph->AddFilter(f, name))) Throw(5);
    *filter = f.Detach();
}

void CMovieWriter::AddVideoCompressor(const CString& name, CBaseFilter** filter)
{
    AddCompressor(CLSID_VideoCompressorCategory, name, filter);
}

void CMovieWriter::AddAudioCompressor(const CString& name, CBaseFilter** filter)
{
    AddCompressor(CLSID_AudioCompressorCategory, name, filter);
}

void CMovieWriter::RemoveFilter(CBaseFilter* filter)
{
    if (m_pGraph && filter) m_pGraph->RemoveFilter(filter);
}

// Does not throw when the filter is missing: `filter` then stays null, and ConnectFilters turns
// that into code 5 when the chain is joined.
void CMovieWriter::AddFilterByClsid(const CString& name, CBaseFilter** filter, REFCLSID clsid)
{
    if (SUCCEEDED(CoCreateFilter(clsid, filter)) && *filter) m_pGraph->AddFilter(*filter, name);
}

// Finds the first pin that is not yet connected, which is why repeated connections to a muxer land
// on a new pin each time. A null majorType accepts any kind of stream.
HRESULT CMovieWriter::FindOutputPin(CBaseFilter* filter, CBasePin** pin, const GUID* majorType)
{
    if (!filter) return E_POINTER;
    return m_pBuilder->FindPin(filter, PINDIR_OUTPUT, nullptr, majorType, TRUE, 0, pin);
}

HRESULT CMovieWriter::FindInputPin(CBaseFilter* filter, CBasePin** pin, const GUID* majorType)
{
    if (!filter) return E_POINTER;
    return m_pBuilder->FindPin(filter, PINDIR_INPUT, nullptr, majorType, TRUE, 0, pin);
}

// The output pin must match majorType, while the input pin may fall back to any free one. Both
// searches refuse a null filter.
void CMovieWriter::ConnectFilters(CBaseFilter* source, CBaseFilter* destination, const GUID* majorType)
{
    CComPtr<CBasePin> out, in;
    if (FAILED(FindOutputPin(source, &out, majorType)) || !out) Throw(5);
    // An input pin that proposes no type takes any: the first free one serves then.
    if ((FAILED(FindInputPin(destination, &in, majorType)) || !in) &&
        (FAILED(FindInputPin(destination, &in, nullptr)) || !in))
        Throw(5);
    // Success codes other than S_OK are refused too, so a connection made with reservations also
    // stops the build.
    if (m_pGraph->Connect(out, in) != S_OK) Throw(5);
}

// Recognised by the interface it offers, not by its name, so it works for any encoder that
// supports IDVEnc.
BOOL CMovieWriter::IsDVEncoder(CBaseFilter* filter)
{
    return filter && CComPtr<IDVEnc>::Query(filter, IID_IDVEnc) ? TRUE : FALSE;
}
