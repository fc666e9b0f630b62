// Writing the project, or its time selection, as a movie.
#include <cstdio>
#include <memory>

#include "media/Image.h"
#include "media/MovieWriter.h"
#include "media/MyException.h"
#include "platform/framework/FileChooser.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/OutputPalette.h"
#include "project/OutputProgress.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
// Renders a range of project frames and writes them with their mixed sound to a movie file.
// MovieCommand settles the compressor and the path, then calls MakeMovie, which prepares the
// output, feeds the writer frame by frame and releases the playback resources at the end.
// MovieResult tells the caller how far it got: started, stopped by the user, or written to the
// end.
constexpr UINT IDS_CANT_WRITE = 93;
constexpr UINT IDS_PROCESSED = 76;
constexpr UINT IDS_VIDEO_FILTER = 147;

bool CanReplace(const CString& path)
{
    // The first open only finds out whether the file exists. The second asks for write access in a
    // mode that does not truncate, so the old movie keeps its contents.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;  // nothing there to replace
    std::fclose(file);
    file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The mixer cuts sound by the document's rate; while the preview's rate is held it
// is given the project's own for the time of one block.
class CMixRate {
public:
    CMixRate(CFrelDoc* doc) : m_pDoc(doc), m_nHeld(doc->m_nFrameRate)
    {
        if (doc->m_bPreviewSettingsHeld) doc->m_nFrameRate = doc->m_nProjectRate;
    }
    // Restoring in the destructor puts the held rate back even when mixing throws.
    ~CMixRate() { m_pDoc->m_nFrameRate = m_nHeld; }

private:
    CFrelDoc* m_pDoc;
    int m_nHeld;
};

// Takes over the exception, so the caller must not use it afterwards. The text is copied before
// the deletion, and an empty one is replaced by the general message.
void ReportError(CException* e)
{
    if (auto* my = dynamic_cast<CMyException*>(e)) {
        my->Report();
        return;
    }
    CString text = e->GetErrorMessage();
    e->Delete();
    AfxMessageBox(text.empty() ? LoadString(IDS_CANT_WRITE) : text);
}
}

// `step` is the number of movie frames per project frame, and `end` is not included. A result
// without `started` means that nothing was rendered.
MovieResult CFrelDoc::MakeMovie(const CString& path, int start, int end, double step, BOOL preview, int fields)
{
    MovieResult result;
    if (!CanReplace(path)) {
        AfxMessageBox(LoadString(IDS_CANT_WRITE));
        return result;
    }
    if (!PrepareOutput(start, end, preview)) return result;
    const ProjectServices& s = GetProjectServices();
    // Declared outside the try, because the cleanup below needs to know whether sound output was
    // prepared.
    BOOL sound = FALSE;
    try {
        CImage image(GetFrameSize());
        // Destroyed unfinished (on an exception) it drops its temporary file.
        auto writer = std::make_unique<CMovieWriter>();
        writer->SetFormat(m_nFrameWidth, m_nFrameHeight, m_movieCompression,
                          m_nBitsPerPixel == 8 ? COutputPalette::Get().GetColors() : nullptr);
        writer->BuildGraph(path);
        // If the sound cannot be prepared, the movie is still written, without a sound track.
        if (m_bSoundOn && PrepareSoundOutput(start, end)) {
            sound = TRUE;
            writer->AddAudio(*GetSoundFormatBlock(), m_movieCompression.frameRate, m_soundCompression.GetName());
        }
        const int64_t total = int64_t(end) - start;
        // 100 project frames at a step of 0.5 are announced as 50 movie frames; the value only
        // feeds the progress display.
        const int64_t n = total > 0 ? int64_t(double(total) * step) : 0;
        result.started = TRUE;
        {
            COutputProgress progress(this, start, IDS_PROCESSED, 0, n, TRUE);
            double d = 0.0;
            for (int f = start; f < end; ++f) {
                // `d` is how far the movie is ahead of the project. At step 1 each frame is
                // written once. At 0.5, frame 0 leaves d at 0.5, frame 1 writes nothing and brings
                // it to 0, and frame 2 is written. At 2, frame 1 starts with d at -1 and is
                // written twice.
                while (d <= 0) {
                    RenderFrame(f, &image, fields);
                    writer->WriteFrame(ConvertFrameBits(image.GetBits()));
                    // r / step is the project's rate again while the preview's is held.
                    s.mainFrame->ShowPreviewFrame(&image, FormatFrames(f, m_bPreviewSettingsHeld ? m_nProjectRate
                                                                                                   : m_nFrameRate));
                    const int64_t i = result.frames;
                    progress.Show(n ? i * 100 / n : 0, i, n - i, f, end);
                    d += 1.0;
                    ++result.frames;
                }
                if (sound) {
                    BYTE* block = nullptr;
                    int bytes;
                    {
                        // Confined to the mixing call, so rendering and the preview go on with the
                        // held rate.
                        CMixRate rate(this);
                        bytes = MixSound(f, &block, GetSoundFormatBlock());
                    }
                    // MixSound hands over the block; owning it here frees it even if WriteAudio
                    // throws.
                    std::unique_ptr<BYTE[]> owned(block);
                    if (bytes > 0 && block) writer->WriteAudio(block, DWORD(bytes));
                }
                // The sound of the current frame is already written, so stopping leaves picture
                // and sound equally long.
                if (progress.Step(f)) {
                    result.stopped = TRUE;
                    break;
                }
                d -= step;
            }
        }
        // The null calls end the two streams. A stopped movie passes here too and is finished as a
        // shorter one, so `written` and `stopped` can both be set.
        writer->WriteFrame(nullptr);
        if (sound) writer->WriteAudio(nullptr, 0);
        result.written = TRUE;
    } catch (CException* e) {
        ReportError(e);
    }
    // Reached after a reported exception as well, so the buffers and playback are released on both
    // paths.
    FreeConversionBuffer();
    EndVideoPlayback();
    if (sound) EndSoundPlayback();
    return result;
}

void CFrelDoc::MovieCommand(int start, int end)
{
    // A known codec without a name gets its name filled in first; the dialog opens only if there
    // still is none, and leaving it without a choice ends the command.
    if (m_movieCompression.fccHandler && m_movieCompression.GetName().empty()) m_movieCompression.FillNameFromCodec();
    const ProjectServices& s = GetProjectServices();
    if (m_movieCompression.GetName().empty()) s.dialogs->RunVideoCompressor(m_movieCompression);
    if (m_movieCompression.GetName().empty()) return;

    FileChooserRequest request;
    request.save = true;
    request.defaultExt = "avi";
    request.initialPath = "*.avi";
    request.filter = LoadString(IDS_VIDEO_FILTER);
    CString path;
    if (!ChooseFile(request, path) || path.empty()) return;
    // A step of 1.0 writes one movie frame for each project frame.
    const MovieResult result = MakeMovie(path, start, end, 1.0, FALSE, m_nFieldsMode);
    // A movie the user stopped is complete as a file but is not opened for playing.
    if (result.written && !result.stopped && s.app->m_bAutoPlay) s.shell->OpenFile(path);
    UpdateAllViews(nullptr, kHintRedraw);
    s.mainFrame->RedrawAll();
}
