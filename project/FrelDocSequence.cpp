// Pictures of the project: a numbered sequence of files, or the current frame.
#include <cstdlib>

#include "effects/ToolHostBridge.h"
#include "lib/Orvex97/Orvex97.h"
#include "media/Image.h"
#include "media/WriteDIB.h"
#include "platform/framework/MessageBox.h"
#include "platform/win/SplitPath.h"
#include "project/FrelDoc.h"
#include "project/OutputProgress.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
constexpr UINT IDS_PROCESSED = 310;
constexpr int kPictureType = 16;

// The image buffer the picture commands keep alive from before the save dialog until
// their writing is done.
class CPictureBufferHold {
public:
    CPictureBufferHold() : m_pBuffer(CreateImageBuffer(WA_KIND_RGB, 100, 10, nullptr)) {}
    ~CPictureBufferHold() { ReleaseWA(m_pBuffer); }
    CPictureBufferHold(const CPictureBufferHold&) = delete;
    CPictureBufferHold& operator=(const CPictureBufferHold&) = delete;

private:
    WA* m_pBuffer;
};

// Writes the picture of `image` to `path`; on failure the user is told the library's
// reason and the result is FALSE.
BOOL WritePicture(const CImage& image, const CString& path, int* state, BOOL first)
{
    CWriteDIB writer(&image.GetInfo()->bmiHeader, image.GetBits());
    char* error = nullptr;
    // The same `state` goes through every call of one sequence, and `first` is TRUE only for its
    // opening picture. A single picture has no state and passes null.
    const int written = Orv_WriteFile(&writer, nullptr, path.c_str(), state, nullptr, &error, first);
    if (!written) {
        // The library may fail without giving a reason; the message is then the path alone.
        const CString reason = error ? CString(error) : CString();
        AfxMessageBox(reason.empty() ? path : path + ": " + reason);
    }
    std::free(error);
    return written ? TRUE : FALSE;
}
}

// Writes the frames from `start` up to but not including `end`. With shot.bmp, 5 and 8 the files
// are shot005.bmp, shot006.bmp and shot007.bmp. The result is FALSE only when a picture could not
// be written.
BOOL CFrelDoc::WriteFileSequence(int start, int end, const char* path)
{
    CImage image(GetFrameSize());
    const PathParts parts = SplitPath(path ? path : "");
    // Widened before subtracting, so that a far negative start cannot overflow the difference.
    const int64_t total = int64_t(end) - start;
    BOOL ok = TRUE;
    {
        COutputProgress progress(this, start, IDS_PROCESSED, 0, total, FALSE);
        int state = 0;
        for (int f = start; f < end; ++f) {
            RenderFrame(f, &image, FALSE);
            // For start 10, end 14 and f 12 this is 2 * 100 / 4 = 50 percent, with 2 frames left.
            progress.Show(total > 0 ? (int64_t(f) - start) * 100 / total : 0, f, int64_t(end) - f, f, end);
            // Stopping here leaves the frame just rendered unwritten, and the result stays TRUE.
            if (progress.Step(f)) break;
            // The number is padded to three digits but never cut: frame 1000 gives four.
            const CString name =
                MakePath(parts.drive, parts.dir, parts.fname + FormatString("%03d", f), parts.ext);
            if (!WritePicture(image, name, &state, f == start)) {
                ok = FALSE;
                break;
            }
        }
    }
    UpdateAllViews(nullptr, kHintRedraw);
    return ok;
}

void CFrelDoc::SequenceCommand(int start, int end)
{
    CPictureBufferHold buffer;
    CString path;
    if (!Orv_SelectFileToWrite(nullptr, kPictureType, path)) return;
    // The result can be dropped, because WritePicture has already told the user of a failure.
    WriteFileSequence(start, end, path.c_str());
}

void CFrelDoc::OnExportFrame()
{
    CPictureBufferHold buffer;
    CString path;
    if (!Orv_SelectFileToWrite(nullptr, kPictureType, path)) return;
    CImage image(GetFrameSize());
    RenderFrame(m_nCurrentFrame, &image, FALSE);
    WritePicture(image, path, nullptr, TRUE);
}
