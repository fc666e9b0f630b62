// The Presets... and General... commands and the reaction to new preview settings.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
constexpr UINT IDS_CURRENT_SETTINGS = 49;
constexpr UINT IDS_CURRENT_GENERAL = 50;
}

// The dialog edits copies only: the document's values in current and the application's presets in
// working. Cancelling therefore changes neither, and accepting takes over both.
void CFrelDoc::OnPresets()
{
    const ProjectServices& s = GetProjectServices();
    CPreset current;
    current.m_strName = LoadString(IDS_CURRENT_SETTINGS);
    current.m_strDescription = LoadString(IDS_CURRENT_GENERAL);
    current.m_nOverlayStrips = m_nOverlayStrips;
    current.m_nSoundStrips = m_nSoundStrips;
    current.m_nFieldsMode = m_nFieldsMode;
    current.m_bSoundOn = m_bSoundOn;
    current.m_nFrameRate = m_nFrameRate;
    current.m_nBitsPerPixel = m_nBitsPerPixel;
    current.m_rcFrame = CRect(0, 0, m_nFrameWidth, m_nFrameHeight);
    current.m_movieCompression.Copy(m_movieCompression);
    current.m_soundCompression.Copy(m_soundCompression);
    std::copy(m_soundFormat.begin(), m_soundFormat.end(), current.m_soundFormat.begin());
    current.m_previewSettings = s.mainFrame->GetPreviewSettings();

    std::vector<std::unique_ptr<CPreset>> working;
    // Each preset is copied as an object, so edits in the dialog do not reach the application's
    // list before it is replaced.
    for (const auto& preset : s.app->m_presets) working.push_back(std::make_unique<CPreset>(*preset));
    PresetsRequest request{&current, &working};
    if (!s.dialogs->RunPresets(request)) return;

    s.app->m_presets = std::move(working);
    ApplyPreset(current);
    s.mainFrame->SetPreviewSettings(current.m_previewSettings);
    // Follows the new preset and preview settings, so the cell scale is worked out from them and
    // not from the old ones.
    UpdateFramesPerCell();
    UpdateAllViews(nullptr, kHintRedraw);
    RecordChange();
    s.mainFrame->RefreshPreview();
}

void CFrelDoc::OnGeneralProperties()
{
    const ProjectServices& s = GetProjectServices();
    GeneralPropertiesRequest request = MakeGeneralRequest();
    // Kept for an exact comparison after the dialog: an untouched rate comes back as the same
    // double, and the rate is then not set again.
    const double shown = request.framesPerSecond;
    if (!s.dialogs->RunGeneralProperties(request)) return;
    TakeGeneralRequest(request);
    // Every index other than 1 means 24 bits.
    m_nBitsPerPixel = request.bitsIndex == 1 ? 16 : 24;
    // The stored rate stays unless its shown value was edited; an edited one is
    // rounded, so 29.97 gives 29970.
    if (request.framesPerSecond != shown) SetFrameRate(RateFromFramesPerSecond(request.framesPerSecond));
    UpdateFramesPerCell();
    // Done before CommitEdit, so the clips hidden by a lower strip count belong to the same edit.
    HideClipsBeyondStrips();
    CommitEdit();
}

// Forgets the span of the preview movie, since it was made with the old settings, then sets the
// same current frame again so that its picture is redrawn, at a new size if that changed.
void CFrelDoc::OnPreviewSettingsChanged()
{
    m_nPreviewStart = m_nPreviewEnd = kNoFrame;
    SetCurrentTime(m_nCurrentFrame);
}
