// The previews of the time selection: played from memory at the preview rate, or
// written as the document's preview movie.
#include <cmath>
#include <cstring>

#include "media/Image.h"
#include "platform/win/Folders.h"
#include "project/FrelDoc.h"
#include "project/OutputProgress.h"
#include "project/services/ProjectServices.h"

namespace {
constexpr UINT IDS_PROCESSED = 76;

// The document holds the preview's size, rate, compression and sound for the time of
// one movie, and gets its own back on every path. The clips keep their rates.
class CHeldPreviewSettings {
public:
    // The initializers save the document's values before the body overwrites them. m_nRate,
    // already saved, then supplies m_nProjectRate, so the project's own rate stays at hand while
    // m_nFrameRate holds the preview's.
    CHeldPreviewSettings(CFrelDoc* doc, const PreviewSettings& settings)
        : m_pDoc(doc),
          m_movie(doc->m_movieCompression),
          m_sound(doc->m_soundCompression),
          m_nWidth(doc->m_nFrameWidth),
          m_nHeight(doc->m_nFrameHeight),
          m_nRate(doc->m_nFrameRate),
          m_nFields(doc->m_nFieldsMode)
    {
        // Only the leading WAVEFORMATEX bytes of the sound format are saved, replaced and put
        // back; this class leaves anything after them alone.
        std::memcpy(m_format, doc->m_soundFormat.data(), sizeof m_format);
        doc->m_soundCompression.SetName(settings.GetSoundCompressor());
        std::memcpy(doc->m_soundFormat.data(), &settings.soundFormat, sizeof(WAVEFORMATEX));
        doc->m_movieCompression.Copy(settings.compression);
        const CSize size = settings.UsableSize();
        doc->m_nFrameWidth = size.cx;
        doc->m_nFrameHeight = size.cy;
        doc->m_nProjectRate = m_nRate;
        doc->m_nFrameRate = settings.UsableRate();
        doc->m_nFieldsMode = 0;
        doc->m_bPreviewSettingsHeld = TRUE;
    }
    ~CHeldPreviewSettings()
    {
        CFrelDoc* doc = m_pDoc;
        doc->m_bPreviewSettingsHeld = FALSE;
        doc->m_soundCompression = m_sound;
        std::memcpy(doc->m_soundFormat.data(), m_format, sizeof m_format);
        doc->m_movieCompression = m_movie;
        doc->m_nFrameWidth = m_nWidth;
        doc->m_nFrameHeight = m_nHeight;
        doc->m_nFrameRate = m_nRate;
        doc->m_nFieldsMode = m_nFields;
    }
    // A copy would put the saved values back a second time, at the end of its own life.
    CHeldPreviewSettings(const CHeldPreviewSettings&) = delete;
    CHeldPreviewSettings& operator=(const CHeldPreviewSettings&) = delete;

private:
    CFrelDoc* m_pDoc;
    CompressionSettings m_movie, m_sound;
    BYTE m_format[sizeof(WAVEFORMATEX)];
    int m_nWidth, m_nHeight, m_nRate, m_nFields;
};
}

void CFrelDoc::Preview()
{
    if (GetProjectServices().mainFrame->GetPreviewSettings().createFile == 0) BuildPreview();
    else MakePreviewFile();
}

// Plays the selection in step with the clock, end frame excluded. Slow rendering skips no frames;
// the preview merely falls behind and stops sleeping until it has caught up.
void CFrelDoc::BuildPreview()
{
    const ProjectServices& s = GetProjectServices();
    const PreviewSettings settings = s.mainFrame->GetPreviewSettings();
    const int rate = settings.UsableRate();
    // Preview frames per document frame: 15000 over 30000 gives 0.5.
    const double step = double(rate) / double(m_nFrameRate);
    CImage image(settings.UsableSize());
    const int start = m_nSelStart, end = m_nSelEnd;
    const int64_t total = int64_t(end) - start;
    // An empty selection gives 0, which the percentage below checks before dividing.
    const int64_t n = total > 0 ? int64_t(double(total) * step) : 0;
    {
        COutputProgress progress(this, start, IDS_PROCESSED, 0, n, FALSE);
        const DWORD t0 = s.clock->GetTickCount();
        int64_t shown = 0;
        double d = 0.0;
        for (int f = start; f < end; ++f) {
            // d is the share of a preview frame still covered by the last picture. With step 0.5
            // it runs 0, 0.5, 0, so every second frame is shown; with step 2 the first frame is
            // shown once and each later one twice.
            while (d <= 0) {
                RenderFrame(f, &image, FALSE);
                s.mainFrame->ShowPreviewFrame(&image, FormatTime(f));
                progress.Show(n ? shown * 100 / n : 0, shown, n - shown, f, end);
                ++shown;
                d += 1.0;
            }
            if (progress.Step(f)) break;
            // The time in milliseconds at which the pictures shown so far should be over: 30 of
            // them at rate 15000 give 2000.
            const int64_t target = shown * 1000000 / rate;
            // The unsigned subtraction stays right when the tick count wraps around.
            const int64_t elapsed = int64_t(DWORD(s.clock->GetTickCount() - t0));
            if (elapsed < target) s.clock->Sleep(DWORD(target - elapsed));
            d -= step;
        }
    }
    UpdateAllViews(nullptr, kHintRedraw);
    s.mainFrame->RedrawAll();
}

CString CFrelDoc::GetPreviewFilePath() const
{
    return m_strPreviewFile.empty() ? CString() : GetDataFolder() + m_strPreviewFile;
}

// Writes the selection to the preview file, unless that file is still current. A missing path or
// compressor returns the result as constructed, with no movie made.
MovieResult CFrelDoc::MakePreviewFile()
{
    const ProjectServices& s = GetProjectServices();
    MovieResult result;
    const CString path = GetPreviewFilePath();
    if (path.empty()) return result;
    PreviewSettings settings = s.mainFrame->GetPreviewSettings();
    if (!settings.compression.fccHandler && settings.compression.GetName().empty()) {
        s.dialogs->RunVideoCompressor(settings.compression);
        if (!settings.compression.fccHandler && settings.compression.GetName().empty()) return result;
    }
    // Stored before the check for a current file, so a compressor just chosen is kept even when no
    // movie is made.
    s.mainFrame->SetPreviewSettings(settings);
    if (IsPreviewFileCurrent()) return result;

    // Must come before the held settings, which replace m_nFrameRate with the preview rate and
    // would make this ratio 1.
    const double step = double(settings.UsableRate()) / double(m_nFrameRate);
    {
        CHeldPreviewSettings held(this, settings);
        result = MakeMovie(path, m_nSelStart, m_nSelEnd, step, TRUE, 0);
        // The sound dialog may have changed them during the movie.
        settings.SetSoundCompressor(m_soundCompression.GetName());
        // Must stay inside this block: when held is destroyed, the document gets its own sound
        // settings back and the dialog's choice would be lost.
        std::memcpy(&settings.soundFormat, m_soundFormat.data(), sizeof(WAVEFORMATEX));
    }
    s.mainFrame->SetPreviewSettings(settings);
    UpdateAllViews(nullptr, kHintRedraw);
    s.mainFrame->RedrawAll();
    // A stopped or failed movie is not the preview of the whole selection.
    if (result.written && !result.stopped) {
        // The span is recorded only for a complete movie, so after a stopped one the earlier
        // values stay.
        m_nPreviewStart = m_nSelStart;
        m_nPreviewEnd = m_nSelEnd;
    }
    return result;
}
