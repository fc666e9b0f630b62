#pragma once
// "File writer": the end of a writing graph. A multiplexer writes its file straight
// into the input pin; the file becomes the named one only when the stream ends whole
// (then EC_COMPLETE); a failed write or a stop before the end leaves any older file
// of that name as it was (a failure posts EC_ERRORABORT).
#include "platform/dshow/BaseRenderer.h"
#include "platform/dshow/ByteStreamSink.h"
#include "platform/dshow/FileInterfaces.h"
#include "platform/dshow/FileSink.h"

class CFileWriterFilter : public CBaseRenderer, public IFileSinkFilter {
public:
    CFileWriterFilter();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return CUnknown::AddRef(); }
    ULONG Release() override { return CUnknown::Release(); }

    HRESULT SetFileName(const CString& path, const AM_MEDIA_TYPE* pmt) override;
    HRESULT GetCurFile(CString* path, AM_MEDIA_TYPE* pmt) override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT DoRenderSample(CMediaSample* sample) override;
    CRendererInputPin* CreateInputPin(HRESULT* phr) override;
    HRESULT Pause() override;
    HRESULT Stop() override;

    CByteStreamSink* ByteStream() { return &m_sink; }
    // At the end of the stream: puts the file in place; false when it could not be.
    bool FinishFile();

    static CBaseFilter* Create();

private:
    CString m_path;
    CFileSink m_sink;
};
