// The movie clip's few calls into its reader.
#include "project/PaneAVI.h"

#include "media/VideoFileReader.h"

// A reader that cannot be built gives null, which Open's callback turns into FALSE. The framework
// throws exceptions by pointer, so the handler must release them with Delete.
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
    // This leaves m_dLastPos alone; callers keep it in step.
    if (m_pReader) m_pReader->Seek(frame);
}

const BYTE* CPaneAVI::NextFrame(BOOL* more)
{
    // Set beforehand, so a caller without a reader sees the end instead of an unset value.
    if (more) *more = FALSE;
    return m_pReader ? m_pReader->GetNextFrame(more) : nullptr;
}

const BITMAPINFOHEADER* CPaneAVI::FrameFormat() const { return m_pReader ? m_pReader->GetFormat() : nullptr; }

int64_t CPaneAVI::GetMediaDuration() const { return m_pReader ? m_pReader->GetFrameCount() : 0; }

CSize CPaneAVI::GetFrameSize() const { return m_pReader ? m_pReader->GetFrameSize() : CSize(0, 0); }

double CPaneAVI::GetMediaRate() const { return m_pReader ? m_pReader->GetFrameRate() : 0.0; }
