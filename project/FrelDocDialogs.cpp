// The document's property dialogs: frame size, compression and sound format; the
// general properties' fields; and the search for a clip by name or alias.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
// Moves document settings into request structures, lets the dialog factory run a dialog on them
// and copies the results back only when the dialog is accepted. Every dialog command here is
// enabled only if the factory offers its template. The general properties are split into a pair of
// functions, one filling the request and one taking it back. The clip search runs in a loop of its
// own, matching the entered text against names or aliases until a clip is found or the user gives
// up.
constexpr UINT kCmdFrameSize = 32771;
constexpr UINT kCmdSoundFormat = 32833;
constexpr UINT kCmdSearch = 32834;
constexpr UINT kCmdCompression = 32842;
constexpr UINT kIdsCannotFindClip = 77;
}

int CFrelDoc::RateFromFramesPerSecond(double fps)
{
    // Rates are stored in thousandths of a frame per second, rounded to nearest: 29.97 becomes
    // 29970.
    const double rate = fps * 1000.0 + 0.5;
    // The range is tested before the cast, as converting an out-of-range double to int is
    // undefined. NaN fails both comparisons, so 0 also stands for an unusable rate.
    return rate >= 1.0 && rate < 2147483647.0 ? int(rate) : 0;
}

GeneralPropertiesRequest CFrelDoc::MakeGeneralRequest() const
{
    GeneralPropertiesRequest request;
    request.soundOn = m_bSoundOn;
    request.soundStrips = m_nSoundStrips;
    request.overlayStrips = m_nOverlayStrips;
    request.frameHeight = m_nFrameHeight;
    request.frameWidth = m_nFrameWidth;
    request.fieldsMode = m_nFieldsMode;
    request.framesPerSecond = m_nFrameRate * 0.001;
    // Index 0 means 24 bits; any other depth shows as index 1.
    request.bitsIndex = m_nBitsPerPixel != 24 ? 1 : 0;
    return request;
}

// Takes back everything except framesPerSecond and bitsIndex, which the caller has to handle
// itself.
void CFrelDoc::TakeGeneralRequest(const GeneralPropertiesRequest& request)
{
    m_bSoundOn = request.soundOn ? TRUE : FALSE;
    m_nSoundStrips = request.soundStrips;
    m_nOverlayStrips = request.overlayStrips;
    m_nFrameWidth = request.frameWidth;
    m_nFrameHeight = request.frameHeight;
    m_nFieldsMode = request.fieldsMode;
}

void CFrelDoc::RegisterDialogCommands()
{
    // The factory is looked up when a command runs: the application installs it after
    // documents may exist.
    const auto dialogs = [] { return GetProjectServices().dialogs; };
    const auto offered = [dialogs](int templateId) {
        return [dialogs, templateId](CCmdUI& ui) { ui.Enable(dialogs()->HasDialog(templateId)); };
    };
    AddCommand(kCmdFrameSize, [this, dialogs] {
        FrameSizeRequest request;
        request.height = m_nStripHeight;
        request.width = m_nCellWidth;
        if (!dialogs()->RunFrameSize(request) || request.height <= 0 || request.width <= 0) return;
        // Accepting the dialog with unchanged sizes must not count as an edit.
        if (request.height == m_nStripHeight && request.width == m_nCellWidth) return;
        m_nStripHeight = request.height;
        m_nCellWidth = request.width;
        CommitEdit();
    }, offered(kFrameSizeTemplate));
    AddCommand(kCmdCompression, [this, dialogs] { dialogs()->RunVideoCompressor(m_movieCompression); },
               offered(kVideoCompressorTemplate));
    AddCommand(kCmdSoundFormat, [this, dialogs] {
        SoundParamsRequest request;
        request.compressor = m_soundCompression.GetName();
        if (request.compressor.empty()) request.compressor = "PCM";
        // A reference to the document's own block: the dialog edits the copy in request, and the
        // assignment after it stores the result.
        WAVEFORMATEX& format = *GetSoundFormatBlock();
        if (format.nChannels == 0) SetDefaultSoundFormat();
        request.format = format;
        if (!dialogs()->RunSoundParams(request)) return;
        format = request.format;
        m_soundCompression.SetName(request.compressor);
    }, offered(kSoundParamsTemplate));
    AddCommand(kCmdSearch, [this] { SearchClip(); }, [this, dialogs](CCmdUI& ui) {
        ui.Enable(GetClipCount() > 0 && dialogs()->HasDialog(kSearchTemplate));
    });
}

// Needs an exact match and returns the first one, picture clips before sound clips, so later
// duplicates are not reachable.
CPane* CFrelDoc::FindClipByName(const CString& text, BOOL byAlias) const
{
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if ((byAlias ? pane->GetAlias() : pane->GetDisplayName()) == text) return pane;
    return nullptr;
}

void CFrelDoc::SearchClip()
{
    SearchRequest request;
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side) request.names.push_back(pane->GetDisplayName());
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side) request.aliases.push_back(pane->GetAlias());
    for (;;) {
        // Each retry starts with an empty text and alias mode; the name and alias lists are built
        // once and reused.
        request.text.clear();
        request.byAlias = TRUE;
        if (!GetProjectServices().dialogs->RunSearch(request)) return;
        if (CPane* found = FindClipByName(request.text, request.byAlias)) {
            DeselectAll();
            SelectClip(found, TRUE);
            // A hidden clip is still selected, but it has no place on the timeline to scroll to.
            if (found->IsVisible()) ScrollToTime(found->GetStart());
            UpdateAllViews(nullptr, kHintAll);
            return;
        }
        if (AfxMessageBox(LoadString(kIdsCannotFindClip), MB_YESNO) != IDYES) return;
    }
}
