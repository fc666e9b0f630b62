/*
 * Ties a file sink to the life of a renderer filter. Pause out of the stopped state opens the
 * sink, data then arrives either as samples or straight through the pin's ByteStream, the end of
 * the stream finishes the file, and Stop abandons whatever is still open. Both routes write to the
 * same sink.
 */
#include "platform/dshow/FileWriterFilter.h"

#include "platform/dshow/WriterClsids.h"

namespace {
class CFileWriterPin : public CRendererInputPin, public IByteStreamPin {
public:
    CFileWriterPin(CFileWriterFilter* filter, HRESULT* phr) : CRendererInputPin(filter, phr, "in"), m_pWriter(filter) {}
    CByteStreamSink* ByteStream() override { return m_pWriter->ByteStream(); }
    HRESULT EndOfStream() override
    {
        if (CheckStreaming() != S_OK) return S_FALSE;
        // The file is finished before the base class learns of the end, so completion is not
        // reported for a file that could not be put in place.
        if (!m_pWriter->FinishFile()) {
            m_pWriter->NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
            return S_OK;
        }
        return CRendererInputPin::EndOfStream();
    }

private:
    CFileWriterFilter* m_pWriter;
};
}  // namespace

CFileWriterFilter::CFileWriterFilter() : CBaseRenderer(CLSID_FileWriter, "File writer", nullptr) {}

CBaseFilter* CFileWriterFilter::Create() { return new CFileWriterFilter; }

HRESULT CFileWriterFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IFileSinkFilter) return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    return CBaseRenderer::QueryInterface(riid, ppv);
}

CRendererInputPin* CFileWriterFilter::CreateInputPin(HRESULT* phr) { return new CFileWriterPin(this, phr); }

HRESULT CFileWriterFilter::SetFileName(const CString& path, const AM_MEDIA_TYPE*)
{
    CAutoLock lock(&m_InterfaceLock);
    if (path.empty()) return E_INVALIDARG;
    // Pause opens the sink under the current path, so the name may change only while stopped.
    // Nothing is opened here; a path that cannot be created shows up in Pause.
    if (State() != State_Stopped) return VFW_E_WRONG_STATE;
    m_path = path;
    return S_OK;
}

HRESULT CFileWriterFilter::GetCurFile(CString* path, AM_MEDIA_TYPE* pmt)
{
    if (!path) return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *path = m_path;
    if (pmt) *pmt = AM_MEDIA_TYPE();
    return S_OK;
}

HRESULT CFileWriterFilter::CheckMediaType(const CMediaType* pmt)
{
    return pmt->majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
}

HRESULT CFileWriterFilter::DoRenderSample(CMediaSample* sample)
{
    // A plain byte stream arrives in samples, in order.
    if (!m_sink.WriteBytes(sample->Pointer(), size_t(sample->GetActualDataLength()))) {
        NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CFileWriterFilter::Pause()
{
    CAutoLock lock(&m_InterfaceLock);
    // Opening only from the stopped state matters: a pause while running must not open again,
    // since that would drop what has been written.
    if (State() == State_Stopped && !m_sink.Open(m_path, nullptr)) return E_FAIL;
    return CBaseRenderer::Pause();
}

HRESULT CFileWriterFilter::Stop()
{
    const HRESULT hr = CBaseRenderer::Stop();
    CAutoLock lock(&m_InterfaceLock);
    // Once FinishFile has closed the file this does nothing, so a finished file stays.
    m_sink.Abandon();  // a file not finished by then is not a whole movie
    return hr;
}

bool CFileWriterFilter::FinishFile()
{
    CAutoLock lock(&m_InterfaceLock);
    return m_sink.Finish();
}
