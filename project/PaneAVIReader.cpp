// The movie clip's few calls into its reader.
#include "project/PaneAVI.h"

// The video file reader joins the build once it is there.
#define FREL_HAVE_VIDEO_READER 1
#if FREL_HAVE_VIDEO_READER
#include "media/VideoFileReader.h"

CVideoFileReader* CPaneAVI::NewReader(const CString& path)
{
    try {
        return new CVideoFileReader(path, 0);
    } catch (CException* e) {
        e->Delete();
    }
    return nullptr;
}

void CPaneAVI::DeleteReader(CVideoFileReader*& reader)
{
    delete reader;
    reader = nullptr;
}

void CPaneAVI::SeekReader(int64_t frame)
{
    if (m_pReader) m_pReader->Seek(frame);
}

const BYTE* CPaneAVI::NextFrame(BOOL* more)
{
    if (more) *more = FALSE;
    return m_pReader ? m_pReader->GetNextFrame(more) : nullptr;
}

const BITMAPINFOHEADER* CPaneAVI::FrameFormat() const { return m_pReader ? m_pReader->GetFormat() : nullptr; }

int64_t CPaneAVI::GetMediaDuration() const { return m_pReader ? m_pReader->GetFrameCount() : 0; }

CSize CPaneAVI::GetFrameSize() const { return m_pReader ? m_pReader->GetFrameSize() : CSize(0, 0); }

double CPaneAVI::GetMediaRate() const { return m_pReader ? m_pReader->GetFrameRate() : 0.0; }
#else
CVideoFileReader* CPaneAVI::NewReader(const CString&) { return nullptr; }
void CPaneAVI::DeleteReader(CVideoFileReader*& reader) { reader = nullptr; }
void CPaneAVI::SeekReader(int64_t) {}
const BYTE* CPaneAVI::NextFrame(BOOL* more)
{
    if (more) *more = FALSE;
    return nullptr;
}
const BITMAPINFOHEADER* CPaneAVI::FrameFormat() const { return nullptr; }
int64_t CPaneAVI::GetMediaDuration() const { return 0; }
CSize CPaneAVI::GetFrameSize() const { return CSize(0, 0); }
double CPaneAVI::GetMediaRate() const { return 0.0; }
#endif
